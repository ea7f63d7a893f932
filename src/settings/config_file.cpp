#include "settings/config_file.h"

#include <set>

#include "host/file_paths.h"
#include "settings/config_format.h"
#include "settings/gcp_file.h"
#include "settings/settings.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/message_box.h"

std::string ConfigFileName;
std::string ProgramDirConfigName;
bool ConfigFileProtected = false;

const char* const HpglNameTooLongText = "HPGL output name too long to save; the setup keeps HGPLFILE.";

namespace {

// The names whose refused save the user has been told of in this run: the
// exit save and every calibration's save would otherwise tell it again.
std::set<std::string> toldSaves;

bool AtStartWithDefaultName() { return NotConfigured && !UserConfigName; }

void SendNotConfigured() {
    if (AppServices()) AppServices()->Broadcast(cmNotConfigured);
}

std::string WithReason(const std::string& text, int error) { return text + " (" + FileErrorText(error) + ")"; }

void TellRefusedSaveOnce(const std::string& name, const std::string& text) {
    if (!toldSaves.insert(name).second) return;
    AlertBox("WARNING!", text, cmOK, hcMessageBox);
}

// A save that did not happen must not pass for one: a successful save shows
// nothing, so without a word the user would take the setup as kept.
void TellFailedSave(const std::string& name, TReplaceResult result, int error) {
    if (result == TReplaceResult::ReadOnly) TellRefusedSaveOnce(name, "Setup not saved: " + name + " is read-only.");
    else AlertBox("ERROR!", WithReason("Cannot save defaults to file " + name, error), cmOK, hcMessageBox);
}

// The companion file is never a reason to refuse the setup: a missing one
// leaves nothing beyond the setup file, damaged lines are named and skipped.
void NoteDamagedLines(const std::string& name, const std::vector<int>& damaged) {
    if (damaged.empty()) return;
    std::string numbers;
    for (size_t i = 0; i < damaged.size() && i < 5; ++i) numbers += (i ? ", " : "") + std::to_string(damaged[i]);
    if (damaged.size() > 5) numbers += ", ...";
    AlertBox("WARNING!", "Lines not read in " + name + ": " + numbers, cmOK, hcMessageBox);
}

void LoadCompanion() {
    const std::string name = CompanionFileName(ConfigFileName);
    std::string text;
    Settings.Companion = TCompanion();
    if (ReadRegularFile(name, CompanionFileMax, text) == TReadResult::NotOpened) return;
    NoteDamagedLines(name, Settings.Companion.Parse(text));
}

// The control points count only for the calibration they were taken for:
// a file whose matrix is not the setup's is not used, and the user is told,
// so that the points on the screen and the calibration in force never
// disagree in silence.
void LoadControlPoints() {
    const std::string name = GcpFileName(ConfigFileName);
    std::string text;
    Settings.ControlPoints.clear();
    if (ReadRegularFile(name, GcpFileMax, text) == TReadResult::NotOpened) return;
    const TGcpContents contents = ParseGcp(text);
    if (contents.Matrix != Settings.Calib.Matrix) {
        AlertBox("WARNING!", "Control points not used: " + name + " does not belong to this calibration.", cmOK,
                 hcMessageBox);
        return;
    }
    Settings.ControlPoints = contents.Points;
    NoteDamagedLines(name, contents.Damaged);
}

// A setup that never used anything beyond the setup file gets no companion.
bool SaveCompanion() {
    const std::string name = CompanionFileName(ConfigFileName);
    if (Settings.Companion.Empty() && !PathExists(name)) return true;
    int error = 0;
    const TReplaceResult result = ReplaceFile(name, Settings.Companion.Text(), &error);
    if (result == TReplaceResult::Replaced) return true;
    TellFailedSave(name, result, error);
    return false;
}

// Values of the file the program cannot use are named, so that the user
// knows the setting in use is another; they stay in the file.
void TellUnused() {
    if (Settings.Unused.empty()) return;
    std::string list;
    for (size_t i = 0; i < Settings.Unused.size() && i < 4; ++i)
        list += (i ? ", " : "") + Settings.Unused[i].Name + " " + Settings.Unused[i].Value;
    if (Settings.Unused.size() > 4) list += ", ...";
    AlertBox("WARNING!", "Not used from " + ConfigFileName + " (kept in it): " + list + ".", cmOK, hcMessageBox);
}

// A file that is there but is not taken as the setup stays the user's: no
// save they did not ask for writes over it.
bool ProtectWhatIsThere() {
    ConfigFileProtected = PathExists(ConfigFileName);
    return false;
}

// Points are never replaced by none: without points of its own the setup
// leaves a file of that name as it is.
bool SaveControlPoints() {
    if (Settings.ControlPoints.empty()) return true;
    const std::string name = GcpFileName(ConfigFileName);
    int error = 0;
    const TReplaceResult result = ReplaceFile(name, GcpText(Settings.Calib.Matrix, Settings.ControlPoints), &error);
    if (result == TReplaceResult::Replaced) return true;
    TellFailedSave(name, result, error);
    return false;
}

}  // namespace

bool LoadConfig() {
    std::string bytes;
    int error = 0;
    TReadResult read = ReadRegularFile(ConfigFileName, ConfigFileSize, bytes, &error);
    const std::string defaultName = ConfigFileName;
    if (read == TReadResult::NotOpened && AtStartWithDefaultName()) {
        ConfigFileName = ProgramDirConfigName;
        read = ReadRegularFile(ConfigFileName, ConfigFileSize, bytes);
    }
    if (read == TReadResult::NotOpened) {
        ConfigNotFound = true;
        if (AtStartWithDefaultName()) {
            ConfigFileName = defaultName;
            SendNotConfigured();
        } else {
            AlertBox("WARNING!", WithReason("Cannot find the file " + ConfigFileName, error), cmOK, hcMessageBox);
        }
        return ProtectWhatIsThere();
    }
    return LoadConfigBytes(read, bytes);
}

bool LoadConfigBytes(TReadResult read, std::string_view bytes) {
    const TConfigDecode decoded = DecodeConfig(bytes, Settings);
    if (decoded == TConfigDecode::WrongHeader) {
        AlertBox("WARNING!", "Invalid configuration file.", cmOK, hcMessageBox);
        return ProtectWhatIsThere();
    }
    if (decoded != TConfigDecode::Complete || read != TReadResult::Read) {
        // A file the user named that is cut short or cannot be read is no
        // setup either, and must not pass for one in silence.
        if (UserConfigName) AlertBox("WARNING!", "Invalid configuration file.", cmOK, hcMessageBox);
        return ProtectWhatIsThere();
    }
    TellUnused();
    LoadCompanion();
    LoadControlPoints();
    ConfigFileProtected = false;
    ConfigNotFound = false;
    NotConfigured = false;
    return true;
}

bool SaveConfig() {
    if (ConfigFileProtected) {
        TellRefusedSaveOnce(ConfigFileName, "Setup not saved: " + ConfigFileName + " did not load as a setup file.");
        return false;
    }
    if (!HpglFileNameFits(Settings)) AlertBox("WARNING!", HpglNameTooLongText, cmOK, hcMessageBox);
    int error = 0;
    const TReplaceResult result = ReplaceFile(ConfigFileName, EncodeConfig(Settings), &error);
    if (result != TReplaceResult::Replaced) {
        TellFailedSave(ConfigFileName, result, error);
        return false;
    }
    NotConfigured = false;
    // Each file is written whatever became of the other.
    const bool companion = SaveCompanion();
    const bool points = SaveControlPoints();
    return companion && points;
}

bool IsSetupFile(const std::string& name) {
    std::string bytes;
    if (ReadRegularFile(name, ConfigHeader.size() + 1, bytes) != TReadResult::Read) return false;
    return BeginsLikeConfigFile(bytes);
}

void ForgetToldSave(const std::string& name) {
    toldSaves.erase(name);
    toldSaves.erase(CompanionFileName(name));
    toldSaves.erase(GcpFileName(name));
}

void ResetConfigFileState() {
    ConfigFileProtected = false;
    toldSaves.clear();
}

bool SaveKnownSetup() { return !NotConfigured && SaveConfig(); }
