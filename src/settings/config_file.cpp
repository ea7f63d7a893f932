#include "settings/config_file.h"

#include <optional>
#include <set>
#include <string_view>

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
// nothing, so without a word the user would take the setup as kept. What
// names the file's part of the setup: the companion and the control points
// are written after the setup file, which is then kept.
void TellFailedSave(const std::string& name, TReplaceResult result, int error, const std::string& what = "Setup") {
    if (result == TReplaceResult::ReadOnly) TellRefusedSaveOnce(name, what + " not saved: " + name + " is read-only.");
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

// One file of the setup, its new bytes made and flushed to the disk, to
// be put in place by PutInPlace; a file never put in place stays as it was.
class TPreparedFile {
public:
    TPreparedFile(const std::string& name, std::string_view bytes) : name(name), file(name) {
        if (file.Begin()) (void)(file.Write(bytes) && file.Flush());
    }
    // False, the user told why, when the file was not replaced.
    bool PutInPlace(const std::string& what) {
        const TReplaceResult result = file.PutInPlace();
        placed = result == TReplaceResult::Replaced;
        if (!placed) TellFailedSave(name, result, file.Error(), what);
        return placed;
    }
    // Hurries a rename made to the disk.
    void Sync() const {
        if (placed) file.SyncPlace();
    }

private:
    std::string name;
    TFileReplacement file;
    bool placed = false;
};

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
    // All three files are on the disk before any is put in place, so that a
    // kill or a power cut during the save finds only the renames between
    // the old files and the new: never a new setup beside the control
    // points of the one before, which would then not be used. A setup that
    // never used anything beyond the setup file gets no companion; points
    // are never replaced by none, so a file of that name stays as it is
    // while the setup has no points of its own.
    TPreparedFile setup(ConfigFileName, EncodeConfig(Settings));
    const std::string companionName = CompanionFileName(ConfigFileName);
    std::optional<TPreparedFile> companion, points;
    if (!Settings.Companion.Empty() || PathExists(companionName))
        companion.emplace(companionName, Settings.Companion.Text());
    if (!Settings.ControlPoints.empty())
        points.emplace(GcpFileName(ConfigFileName), GcpText(Settings.Calib.Matrix, Settings.ControlPoints));
    if (!setup.PutInPlace("Setup")) return false;
    NotConfigured = false;
    // Each file is written whatever became of the other.
    const bool companionSaved = !companion || companion->PutInPlace("Companion file");
    const bool pointsSaved = !points || points->PutInPlace("Control points");
    setup.Sync();
    if (companion) companion->Sync();
    if (points) points->Sync();
    return companionSaved && pointsSaved;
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
