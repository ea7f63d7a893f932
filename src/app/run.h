#pragma once

// The whole program: start-up checks, the application's run, exit code 0;
// exit code 1 when there is no terminal it can draw on, and 128 + the
// signal when a termination request or a hang-up ended it.
int RunVornel(int argc, char** argv);
