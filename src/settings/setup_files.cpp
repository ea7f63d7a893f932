#include "settings/setup_commands.h"

#include <sys/stat.h>

#include "host/file_paths.h"
#include "host/host.h"
#include "host/utf8.h"
#include "settings/config_file.h"
#include "settings/settings.h"
#include "toolkit/inputline.h"
#include "toolkit/record.h"
#include "toolkit/statictext.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/context_history.h"
#include "ui/entry_dialog.h"
#include "ui/file_name_dialog.h"
#include "ui/message_box.h"

namespace {

constexpr uint8_t setupHistory = 5;
// A path on Linux can be far longer than a DOS name: the name line takes
// as much as a dialog record can hold, so that the offered name is whole.
constexpr size_t setupNameRoom = TInputLine::maxDataLen;

void OutOfMemory() {
    if (AppServices()) AppServices()->OutOfMemory();
}

// The name Save Setup offers: the setup file's, unless that is a file
// that did not load as a setup file, which the offer must not lead the
// user to write over; then the default name.
std::string OfferedSetupName() {
    if (!ConfigFileProtected) return ConfigFileName;
    const TPathParts parts = SplitPath(ProgramDirConfigName);
    return parts.Name + parts.Ext;
}

// Whether a save to name may go ahead: a file there that is not a setup
// file is the user's data, replaced only when they say so.
bool MayReplace(const std::string& name) {
    struct stat st;
    if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || IsSetupFile(name)) return true;
    return AlertBox("WARNING!", "File " + name + " is not a setup file. Replace it?", cmYes, hcMessageBox);
}

// The Save Setup dialog's name, or false when it was cancelled.
bool AskSetupName(std::string& name) {
    TOwnedView<TEntryDialog> d = NewDialog(TRect(0, 0, 39, 9), "Save Setup File", hcSaveSetupDialog);
    if (!d) return false;
    d->Insert(new TStaticText(TRect(3, 2, 18, 3), "Setup File Name"));
    // A plain input line: Enter presses the default button.
    auto* line = new TInputLine(TRect(3, 3, 33, 4), setupNameRoom);
    d->Insert(line);
    d->Insert(new TContextHistory(TRect(33, 3, 36, 4), line, setupHistory, hcHistoryList));

    const std::string offered = CutUtf8(OfferedSetupName(), setupNameRoom);
    TDataRecord record;
    record.PutString(offered, setupNameRoom);
    d->SetData(record.Data());
    const bool ok = d->ExecuteOkCancel();
    if (ok) {
        TDataRecord back(d->DataSize());
        d->GetData(back.Data());
        size_t offset = 0;
        name = back.GetString(offset, setupNameRoom);
        // A name too long for the line was offered cut; taken unchanged it
        // still means the whole name.
        if (name == offered) name = OfferedSetupName();
    }
    return ok;
}

}  // namespace

std::string SetupFileNameFor(const std::string& typed) {
    std::string name = typed;
    const TPathParts parts = SplitPath(name);
    if (parts.Ext.empty()) name += ".DEF";
    else if (parts.Ext == ".") name.pop_back();
    return name;
}

void LoadSetup() {
    const std::string remembered = ConfigFileName;
    if (Host().memory->LowMemory()) {
        OutOfMemory();
        return;
    }
    TOwnedView<TFileNameDialog> d = FileNameDialog("*.DEF", "Select setup file:", "~N~ame", fdOkButton, setupHistory);
    if (!d) {
        OutOfMemory();
        return;
    }
    d->helpCtx = hcLoadSetupDialog;
    const bool chosen = ExecOnDesktop(d.get()) != cmCancel;
    std::string name;
    if (chosen) d->GetFileName(name);
    d.reset();
    if (!chosen) return;
    ConfigFileName = name;
    UserConfigName = true;
    // A load that fails leaves the setup as it was: a file cut short must
    // not leave half its fields, which the exit save would write over the
    // file of the setup loaded before.
    const TSettings before = Settings;
    const bool protectedBefore = ConfigFileProtected;
    if (!LoadConfig()) {
        ConfigFileName = remembered;
        Settings = before;
        ConfigFileProtected = protectedBefore;
    }
    // What was loaded shows at once: the coordinate display's width and an
    // open tablet's port, speed and format.
    UpdateDisplayWidth();
    RefreshCoords();
}

void SaveSetup() {
    std::string typed;
    if (!AskSetupName(typed)) return;
    const std::string name = SetupFileNameFor(typed);
    if (!MayReplace(name)) return;
    ConfigFileName = name;
    UserConfigName = true;
    // The user asked for this save: it is answered, also where an earlier
    // refusal was told, and the file named is theirs to write.
    ConfigFileProtected = false;
    ForgetToldSave(name);
    SaveConfig();
}
