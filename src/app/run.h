#pragma once

// The whole program: start-up checks, the application's run, exit code 0;
// exit code 1 when there is no terminal it can draw on.
int RunVornel(int argc, char** argv);
