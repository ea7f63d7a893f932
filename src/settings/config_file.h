#pragma once
#include <string>
#include <string_view>

#include "host/binary_file.h"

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
// file " otherwise, with the reason the system gave; a wrong header says
// "Invalid configuration file."; a file cut short or unreadable returns
// false, keeping the fields read before the cut, and says "Invalid
// configuration file." when the user named it (/C, Load Setup). A file
// that may only be read loads like any other. Values the host cannot use
// are named in a warning, and kept for the next save (TUnusedValue).
[[nodiscard]] bool LoadConfig();

// The part of LoadConfig after the file's bytes were read (read says how
// that went): decoding, the flags, the messages and the companion file.
[[nodiscard]] bool LoadConfigBytes(TReadResult read, std::string_view bytes);

// Writes the settings to ConfigFileName, replacing the old file only once
// the new one is whole on the disk. True when it was written, which makes
// the setup known. A file that cannot be created or written (a full disk)
// shows "Cannot save defaults to file " with the name and the reason, and
// the old file stays as it was. A file that may only be read, or one that
// is there but did not load as a setup file (ConfigFileProtected), is not
// written; the user is told once a run for each name.
bool SaveConfig();

// Writes the setup as the exit save does, once the digitizer setup is known
// (NotConfigured false): an accepted calibration is kept on the disk at
// once, so a crash or a power cut does not take it. True when written.
bool SaveKnownSetup();

// Set when ConfigFileName names a file that is there but did not load as a
// setup file (another kind of file, one cut short, one that cannot be
// read): the exit save and the saves after a calibration never write over
// it, and Save Setup does not offer its name.
extern bool ConfigFileProtected;

// Whether the file can be taken for a setup file: it begins as one does
// (an empty file holds nothing to lose). False for a file that cannot be
// read.
bool IsSetupFile(const std::string& name);

// Forgets that saves to name were told to be refused, so that the next
// refusal is told again (a save the user asks for is always answered).
void ForgetToldSave(const std::string& name);

// Puts ConfigFileProtected and the told refusals back as at start.
void ResetConfigFileState();

// The companion file (settings/companion.h) and the control point file
// (settings/gcp_file.h) are read with the setup file after a whole load,
// and written after it by every save; the companion's longest text.
constexpr size_t CompanionFileMax = 1 << 20;

// The warning shown by a save whose HPGL output file name is too long for
// the file, which then keeps the default name.
extern const char* const HpglNameTooLongText;
