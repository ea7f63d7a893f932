#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "settings/config_file.h"    // ConfigFileName, ProgramDirConfigName
#include "settings/config_format.h"  // ProgramVersionBytes, ConfigHeader
#include "settings/settings.h"       // UserConfigName

// The shell's start-up: the environment checks, the names derived from the
// program's own path, the command line, the usage text and the guard against
// a second copy started from the program's own shell.

// Names derived from the program's path. On Linux the directory keeps its
// case (the file system tells cases apart) and none of these is cut to a DOS
// length: a cut path would name a file that is not there.
extern std::string ProgramDir;    // real directory of the executable, with a trailing '/'
extern std::string ProgramName;   // base name without extension, upper case
extern std::string ProgramExt;    // extension with its dot, upper case (not used further)
extern std::string HelpFileName;  // ProgramDir + ProgramName + ".HLP"

constexpr uint16_t soMemoryView = 0x0001;  // "/D": show the free-memory view
extern uint16_t StartOptions;

// The DOS version, major version in the low byte. The host reports 5.0.
extern uint16_t DosVersion;
constexpr uint16_t HostDosVersion = 0x0005;

// The program's version, 2.06 (the configuration file stores it as
// ProgramVersionBytes).
constexpr std::string_view ProgramVersionText = "2.06";

// The environment checks. The processor test loads the flags register with
// bits 12-15 cleared and reads it back; all four set means a processor older
// than the 80286. The host's processor reads them back clear.
constexpr uint16_t HostFlagsReadBack = 0x0002;
bool Is286OrLater(uint16_t flagsReadBack);
extern const char* const OldProcessorText;
extern const char* const OldDosText;
// The first failing check's message, or empty when both pass.
std::string EnvironmentCheckMessage(uint16_t flagsReadBack, uint16_t dosVersion);

// Derives ProgramDir, ProgramName, ProgramExt, HelpFileName, ConfigFileName
// and ProgramDirConfigName from the executable's path.
void DeriveProgramNames(std::string_view exePath);
// The executable's real path (/proc/self/exe); fallback when that cannot be
// read, e.g. the first argument.
std::string ExecutablePath(std::string_view fallback);
// DeriveProgramNames on ExecutablePath(argv0).
void DeriveProgramNamesFromHost(std::string_view argv0);

// Reads the program's arguments (without the program's own name) into
// ConfigFileName, UserConfigName and StartOptions. Option words are compared
// without regard to case; the file name after "/C" keeps its case and its
// length (up to the system's PATH_MAX, a path may be as long as it likes).
void ParseCommandLine(const std::vector<std::string>& args);

// True when the first argument (after the program's name) asks for the
// usage: "?", "/?", "/h" or "/H", as on DOS, or "-h" or "--help".
bool IsUsageRequest(const std::vector<std::string>& args);
// True when the first argument is "--version".
bool IsVersionRequest(const std::vector<std::string>& args);
// ProgramName, a blank, the version and a line end.
std::string VersionText();
// The banner's first line after the name and version, as the usage text
// and the desktop's hint show it.
constexpr const char* BannerText = "  -  map digitizing with a tablet";

// The usage text, every line ended by '\n'.
std::string UsageText();

// The resident guard: the shell started by the program carries this
// environment variable, so a copy started from there refuses to run.
constexpr const char* ResidentVariable = "VORNEL_RESIDENT";
extern const char* const AlreadyResidentText;
bool FindResidentMarker();
// Writes the "already resident" line to out when the marker is found.
bool CheckResident(std::ostream& out);

// Steps of the start-up that need no screen: the environment checks, the
// names, the usage text and the version. args are all program arguments (without the
// program's name). Writes any message to out and returns false when the
// program is to end (with exit code 0).
[[nodiscard]] bool ShellStartup(std::string_view exePath, const std::vector<std::string>& args, std::ostream& out,
                                uint16_t flagsReadBack = HostFlagsReadBack, uint16_t dosVersion = HostDosVersion);

// Puts every name and option above back to its start value.
void ResetStartupState();
