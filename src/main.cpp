/*
 * Hands the command line to RunVornel and returns its result as the exit status.
 */
#include "app/run.h"

int main(int argc, char** argv) { return RunVornel(argc, argv); }
