#include "settings/config_file.h"

#include "host/binary_file.h"
#include "host/file_paths.h"
#include "settings/config_format.h"
#include "settings/gcp_file.h"
#include "settings/settings.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/message_box.h"

std::string ConfigFileName;
std::string ProgramDirConfigName;

const char* const HpglNameTooLongText = "HPGL output name too long to save; the setup keeps HGPLFILE.";

namespace {

bool AtStartWithDefaultName() { return NotConfigured && !UserConfigName; }

void SendNotConfigured() {
    if (AppServices()) AppServices()->Broadcast(cmNotConfigured);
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
    if (ReplaceFile(name, Settings.Companion.Text()) == TReplaceResult::Replaced) return true;
    AlertBox("ERROR!", "Cannot save defaults to file " + name, cmOK, hcMessageBox);
    return false;
}

// Points are never replaced by none: without points of its own the setup
// leaves a file of that name as it is.
bool SaveControlPoints() {
    if (Settings.ControlPoints.empty()) return true;
    const std::string name = GcpFileName(ConfigFileName);
    if (ReplaceFile(name, GcpText(Settings.Calib.Matrix, Settings.ControlPoints)) == TReplaceResult::Replaced)
        return true;
    AlertBox("ERROR!", "Cannot save defaults to file " + name, cmOK, hcMessageBox);
    return false;
}

}  // namespace

bool LoadConfig() {
    std::string bytes;
    TReadResult read = ReadUpdatableFile(ConfigFileName, ConfigFileSize, bytes);
    const std::string defaultName = ConfigFileName;
    if (read == TReadResult::NotOpened && AtStartWithDefaultName()) {
        ConfigFileName = ProgramDirConfigName;
        read = ReadUpdatableFile(ConfigFileName, ConfigFileSize, bytes);
    }
    if (read == TReadResult::NotOpened) {
        ConfigNotFound = true;
        if (AtStartWithDefaultName()) {
            ConfigFileName = defaultName;
            SendNotConfigured();
        } else {
            AlertBox("WARNING!", "Cannot find the file " + ConfigFileName, cmOK, hcMessageBox);
        }
        return false;
    }
    const TConfigDecode decoded = DecodeConfig(bytes, Settings);
    if (decoded == TConfigDecode::WrongHeader) {
        AlertBox("WARNING!", "Invalid configuration file.", cmOK, hcMessageBox);
        return false;
    }
    if (decoded != TConfigDecode::Complete || read != TReadResult::Read) {
        // A file the user named that is cut short or cannot be read is no
        // setup either, and must not pass for one in silence.
        if (UserConfigName) AlertBox("WARNING!", "Invalid configuration file.", cmOK, hcMessageBox);
        return false;
    }
    LoadCompanion();
    LoadControlPoints();
    ConfigNotFound = false;
    NotConfigured = false;
    return true;
}

bool SaveConfig() {
    if (!HpglFileNameFits(Settings)) AlertBox("WARNING!", HpglNameTooLongText, cmOK, hcMessageBox);
    switch (ReplaceFile(ConfigFileName, EncodeConfig(Settings))) {
    case TReplaceResult::Replaced:
        NotConfigured = false;
        {
            // Each file is written whatever became of the other.
            const bool companion = SaveCompanion();
            const bool points = SaveControlPoints();
            return companion && points;
        }
    case TReplaceResult::NotCreated:
    case TReplaceResult::WriteFailed:
        // A full disk must not pass for a save: a successful save shows
        // nothing, so without the box the user would take the setup as kept.
        AlertBox("ERROR!", "Cannot save defaults to file " + ConfigFileName, cmOK, hcMessageBox);
        return false;
    }
    return false;
}

bool SaveKnownSetup() { return !NotConfigured && SaveConfig(); }
