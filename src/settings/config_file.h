#pragma once
#include <string>

// The configuration file: TSettings between runs, read at start and by
// Load Setup, written by Save Setup and at exit once the digitizer setup is
// known.

// The file's name: ProgramName + ".DEF" in the current directory until
// "/C", Load Setup or Save Setup choose another one (UserConfigName).
extern std::string ConfigFileName;
// ProgramDir + ProgramName + ".DEF": where the start looks next when the
// default name is not in the current directory.
extern std::string ProgramDirConfigName;

// Reads ConfigFileName into the settings; true when the whole file was
// read, which makes the setup known (NotConfigured false). A file that is
// missing shows the not-configured note at start and "Cannot find the
// file " otherwise, a wrong header "Invalid configuration file."; a file
// cut short or unreadable returns false, keeping the fields read before
// the cut, and says "Invalid configuration file." when the user named it
// (/C, Load Setup).
[[nodiscard]] bool LoadConfig();

// Writes the settings to ConfigFileName, replacing the old file only once
// the new one is whole on the disk. True when it was written, which makes
// the setup known. A file that cannot be created or written (a full disk)
// shows "Cannot save defaults to file ", and the old file stays as it was.
bool SaveConfig();

// The companion file (settings/companion.h) is read with the setup file
// after a whole load, and written after it by every save; its longest text.
constexpr size_t CompanionFileMax = 1 << 20;

// The warning shown by a save whose HPGL output file name is too long for
// the file, which then keeps the default name.
extern const char* const HpglNameTooLongText;
