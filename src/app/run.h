#pragma once

// The whole program: start-up checks, the application's run, exit code 0.
int RunVornel(int argc, char** argv);
