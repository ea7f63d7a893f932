#include "digitizer/comm_dialog.h"
#include <array>
#include "settings/settings.h"
#include "toolkit/cluster.h"
#include "toolkit/label.h"
#include "toolkit/statictext.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/entry_dialog.h"
#include "ui/dialog_placement.h"
#include "ui/setup_dialog.h"

namespace {
constexpr std::array<uint16_t, 4> bauds = {9600, 4800, 2400, 1200};
constexpr std::array<char, 3> parities = {'n', 'e', 'o'};
constexpr std::array<uint16_t, 2> dataBits = {8, 7};
constexpr std::array<uint16_t, 2> stopBits = {1, 2};
constexpr uint16_t ports = 4;

TRadioButtons* Cluster(TEntryDialog* d, const TRect& r, std::vector<std::string> items) {
    auto* c = new TRadioButtons(r, std::move(items));
    c->helpCtx = hcCommDialog;
    d->Insert(c);
    return c;
}

// The choices as the dialog's record, each one the dialog can show.
TDataRecord ChoicesRecord(const TCommChoices& c) {
    TDataRecord r;
    r.PutWord(ChoiceInRange(c.BaudChoice, bauds.size()))
        .PutWord(ChoiceInRange(c.ParityChoice, parities.size()))
        .PutWord(ChoiceInRange(c.PortChoice, ports))
        .PutWord(ChoiceInRange(c.DataBitsChoice, dataBits.size()))
        .PutWord(ChoiceInRange(c.StopBitsChoice, stopBits.size()));
    return r;
}
}

void ApplyCommChoices() {
    const TCommChoices& c = Settings.Comm.Choices;
    TCommSettings& s = Settings.Comm;
    if (c.PortChoice < ports) s.Port = uint8_t(c.PortChoice);
    if (c.BaudChoice < bauds.size()) s.Baud = bauds[c.BaudChoice];
    if (c.ParityChoice < parities.size()) s.Parity = parities[c.ParityChoice];
    if (c.DataBitsChoice < dataBits.size()) s.DataBits = dataBits[c.DataBitsChoice];
    if (c.StopBitsChoice < stopBits.size()) s.StopBits = stopBits[c.StopBitsChoice];
}

void CommSettingsDialog() {
    TOwnedView<TEntryDialog> d = NewDialog(TRect(0, 0, 40, 14), "Communication Parameters", hcCommDialog);
    if (!d) return;
    PlaceDialogTop(d.get(), 0);
    TRadioButtons* baud = Cluster(d.get(), TRect(3, 3, 13, 7), {"9600", "4800", "2400", "1200"});
    d->Insert(new TLabel(TRect(2, 2, 12, 3), "~B~aud Rate", baud));
    Cluster(d.get(), TRect(15, 3, 25, 6), {"~N~ONE", "~E~VEN", "O~D~D"});
    d->Insert(new TStaticText(TRect(15, 2, 22, 3), "Parity"));
    TRadioButtons* port = Cluster(d.get(), TRect(27, 3, 37, 7), {"COM1", "COM2", "COM3", "COM4"});
    d->Insert(new TLabel(TRect(26, 2, 31, 3), "~P~ort", port));
    Cluster(d.get(), TRect(6, 8, 13, 10), {"~8~", "~7~"});
    d->Insert(new TStaticText(TRect(14, 8, 19, 9), "Data"));
    d->Insert(new TStaticText(TRect(14, 9, 19, 10), "Bits"));
    Cluster(d.get(), TRect(27, 8, 34, 10), {"~1~", "~2~"});
    d->Insert(new TStaticText(TRect(22, 8, 27, 9), "Stop"));
    d->Insert(new TStaticText(TRect(22, 9, 27, 10), "Bits"));
    TNoteLines lines;
    lines[0] = "  Set parameters to match those of your digitizer.  ";
    TDataRecord record = ChoicesRecord(Settings.Comm.Choices);
    if (!RunSetupDialog(std::move(d), lines, 1, record)) return;
    size_t offset = 0;
    TCommChoices& c = Settings.Comm.Choices;
    c.BaudChoice = record.GetWord(offset);
    c.ParityChoice = record.GetWord(offset);
    c.PortChoice = record.GetWord(offset);
    c.DataBitsChoice = record.GetWord(offset);
    c.StopBitsChoice = record.GetWord(offset);
    ApplyCommChoices();
    // The port opens again with the new line settings.
    RefreshCoords();
    CommChosen = true;
    NotConfigured = false;
}
