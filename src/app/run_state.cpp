/*
 * Defines the string that the header declares; it starts out empty.
 */
#include "app/run_state.h"

std::string RunOutputFileName;
