#include "settings/config_file.h"

#include "host/binary_file.h"
#include "settings/config_format.h"
#include "settings/settings.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/message_box.h"

std::string ConfigFileName;
std::string ProgramDirConfigName;

const char* const HpglNameTooLongText =
    "HPGL output name too long to save; the setup keeps HGPLFILE.";

namespace {

bool AtStartWithDefaultName() { return NotConfigured && !UserConfigName; }

void SendNotConfigured()
{
    if (AppServices()) AppServices()->Broadcast(cmNotConfigured);
}

} // namespace

bool LoadConfig()
{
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
    ConfigNotFound = false;
    NotConfigured = false;
    return true;
}

bool SaveConfig()
{
    if (!HpglFileNameFits(Settings)) AlertBox("WARNING!", HpglNameTooLongText, cmOK, hcMessageBox);
    switch (ReplaceFile(ConfigFileName, EncodeConfig(Settings))) {
    case TReplaceResult::Replaced:
        NotConfigured = false;
        return true;
    case TReplaceResult::NotCreated:
    case TReplaceResult::WriteFailed:
        // A full disk must not pass for a save: a successful save shows
        // nothing, so without the box the user would take the setup as kept.
        AlertBox("ERROR!", "Cannot save defaults to file " + ConfigFileName, cmOK, hcMessageBox);
        return false;
    }
    return false;
}
