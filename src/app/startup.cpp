/*
 * Settles, before any screen exists, whether the program goes on and under which names it finds
 * its files. ShellStartup checks the environment, derives the names from the executable's path,
 * then answers a usage or version request; false tells the caller to end. The results live in
 * globals that the rest of the program reads. ParseCommandLine has to come after the names are
 * derived, because deriving them sets ConfigFileName again and would undo a /C.
 */
#include "app/startup.h"

#include <cstdlib>
#include <ostream>
#include <unistd.h>

#include "host/file_paths.h"
#include "host/utf8.h"

std::string ProgramDir;
std::string ProgramName;
std::string ProgramExt;
std::string HelpFileName;
uint16_t StartOptions = 0;
uint16_t DosVersion = 0;

const char* const OldProcessorText = "Sorry, you need at least an 80286 CPU to run program.";
const char* const OldDosText = "Sorry, you need DOS Version 3.0 or higher to run program.";
const char* const AlreadyResidentText = "Program already resident!  Type EXIT to return...";

// 0x0002 leaves 0 under the mask and passes; 0xF002 leaves all four bits set and fails.
bool Is286OrLater(uint16_t flagsReadBack) { return (flagsReadBack & 0xF000) != 0xF000; }

std::string EnvironmentCheckMessage(uint16_t flagsReadBack, uint16_t dosVersion) {
    if (!Is286OrLater(flagsReadBack)) return OldProcessorText;
    // Only the low byte, the major version, counts: 0x0005 gives 5 and passes, 0x0A02 gives 2 and
    // fails.
    if ((dosVersion & 0xFF) < 3) return OldDosText;
    return {};
}

void DeriveProgramNames(std::string_view exePath) {
    const TPathParts parts = SplitPath(exePath);
    ProgramDir = parts.Dir;
    ProgramName = UpperCase(parts.Name);
    ProgramExt = UpperCase(parts.Ext);
    // ProgramDir brings its own trailing slash. /opt/vornel/vornel gives /opt/vornel/VORNEL.HLP
    // here and the bare VORNEL.DEF below, which is looked for in the current directory.
    HelpFileName = ProgramDir + ProgramName + ".HLP";
    ConfigFileName = ProgramName + ".DEF";
    ProgramDirConfigName = ProgramDir + ConfigFileName;
}

std::string ExecutablePath(std::string_view fallback) {
    std::string buf(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    // readlink cuts a long path without an error and adds no end mark. A completely filled buffer
    // may therefore hold a cut path, so 4096 bytes count as failure and 4095 are still taken.
    if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return std::string(fallback);
    buf.resize(static_cast<size_t>(n));
    return buf;
}

void DeriveProgramNamesFromHost(std::string_view argv0) { DeriveProgramNames(ExecutablePath(argv0)); }

void ParseCommandLine(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string word = UpperCase(args[i]);
        if (word == "/C" || word == "-C") {
            // "/C" as the last argument leaves the name empty. The name is
            // taken whole: one longer than the system takes fails to open,
            // where a cut one would name another file.
            ConfigFileName = i + 1 < args.size() ? args[i + 1] : std::string{};
            UserConfigName = true;
            // Steps over the file name, so that a setup file called /D is not read as an option
            // too.
            ++i;
        } else if (word == "/D" || word == "-D") {
            StartOptions |= soMemoryView;
        }
    }
}

bool IsUsageRequest(const std::vector<std::string>& args) {
    if (args.empty()) return false;
    const std::string& a = args[0];
    // The DOS forms, and those a Linux user types.
    return a == "?" || a == "/?" || a == "/h" || a == "/H" || a == "-h" || a == "--help";
}

bool IsVersionRequest(const std::vector<std::string>& args) { return !args.empty() && args[0] == "--version"; }

std::string VersionText() { return ProgramName + " " + std::string(ProgramVersionText) + "\n"; }

std::string UsageText() {
    std::string t;
    t += ProgramName + " " + std::string(ProgramVersionText) + BannerText + "\n";
    t += "Points, wells, lines, contours and outcrops in map coordinates\n";
    t += "A quick and easy digitizing program for geologists.\n";
    t += "\n";
    t += "Usage:  " + ProgramName + " [options]\n";
    t += "        " + ProgramName + " export INPUT OUTPUT [options]   (" + ProgramName + " export --help)\n";
    t += "\n";
    t += "Options:  /C <filename>  User-defined configuration file\n";
    t += "          /H or ?  this help screen\n";
    t += "          /D  free memory shown on the top line\n";
    t += "          -h or --help  this help screen\n";
    t += "          --version  the program's version\n";
    return t;
}

// Only the variable's presence counts; set to an empty value it still marks a resident copy.
bool FindResidentMarker() { return std::getenv(ResidentVariable) != nullptr; }

bool CheckResident(std::ostream& out) {
    const bool found = FindResidentMarker();
    if (found) out << AlreadyResidentText << '\n';
    return found;
}

bool ShellStartup(std::string_view exePath, const std::vector<std::string>& args, std::ostream& out,
                  uint16_t flagsReadBack, uint16_t dosVersion) {
    DosVersion = dosVersion;
    const std::string check = EnvironmentCheckMessage(flagsReadBack, DosVersion);
    if (!check.empty()) {
        out << check << '\n';
        return false;
    }
    // Must come before the two requests below, whose texts print ProgramName.
    DeriveProgramNames(exePath);
    if (IsUsageRequest(args)) {
        out << UsageText();
        return false;
    }
    if (IsVersionRequest(args)) {
        out << VersionText();
        return false;
    }
    return true;
}

void ResetStartupState() {
    ProgramDir.clear();
    ProgramName.clear();
    ProgramExt.clear();
    HelpFileName.clear();
    ConfigFileName.clear();
    ProgramDirConfigName.clear();
    StartOptions = 0;
    DosVersion = 0;
}
