#pragma once
#include <string>

// The commands of the Setup menu that work on configuration files.

// Load Setup: asks for a setup file ("*.DEF", any case) and loads it; a
// file that does not load leaves ConfigFileName as it was, so the exit
// save does not write over it.
void LoadSetup();

// Save Setup: asks for the name (the current one offered), gives a name
// without an extension ".DEF", keeps its case, and saves.
void SaveSetup();

// Reset: asks which groups of settings to reset to their defaults, with a
// question before the communication settings or the data format of a
// configured digitizer go. Nothing is written to the file.
void ResetDialog();

// The name Save Setup saves under for what was typed: ".DEF" appended when
// the file name (after the last '/') has no extension, a lone '.' at the
// end dropped, the case kept.
std::string SetupFileNameFor(const std::string& typed);
