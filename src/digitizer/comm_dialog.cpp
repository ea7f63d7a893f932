#include "digitizer/comm_dialog.h"
#include <array>
#include <cctype>
#include <charconv>
#include <functional>
#include <optional>
#include "digitizer/device_dialogs.h"
#include "digitizer/input_choice.h"
#include "digitizer/port_binding.h"
#include "settings/settings.h"
#include "toolkit/button.h"
#include "toolkit/cluster.h"
#include "toolkit/label.h"
#include "toolkit/statictext.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/entry_dialog.h"
#include "ui/dialog_placement.h"
#include "ui/setup_dialog.h"

namespace {
// The rates of the buttons: the designed four, which BaudChoice indexes,
// then the faster ones, whose choice the companion file keeps.
constexpr std::array<uint16_t, 7> rates = {9600, 4800, 2400, 1200, 19200, 38400, 57600};
constexpr uint16_t designedRates = 4;
constexpr std::array<char, 3> parities = {'n', 'e', 'o'};
constexpr std::array<uint16_t, 2> dataBits = {8, 7};
constexpr std::array<uint16_t, 2> stopBits = {1, 2};
constexpr uint16_t ports = 4;

// A setting no button names is the dialog's choice too: the companion file
// holds it under these keys, beside the designed choice words.
constexpr const char* baudKey = "comm.baud";
constexpr const char* parityKey = "comm.parity";
constexpr const char* dataBitsKey = "comm.data-bits";

std::optional<uint16_t> CompanionWord(const char* key) {
    const std::optional<std::string> text = Settings.Companion.Get(key);
    uint16_t v = 0;
    if (!text || text->empty() || std::from_chars(text->data(), text->data() + text->size(), v).ec != std::errc() ||
        std::to_string(v) != *text)
        return std::nullopt;
    return v;
}

bool SameParity(char a, char b) {
    auto none = [](char c) { return c == 'n' || c == 'i'; };
    a = char(std::tolower(static_cast<unsigned char>(a)));
    b = char(std::tolower(static_cast<unsigned char>(b)));
    return a == b || (none(a) && none(b));
}

// The item a cluster shows: the choice's own while it names the setting in
// use (a choice past the items shows the first, as it always has); else the
// item that names the setting, or the one after the items that shows the
// setting itself.
template <class T, size_t N, class Names>
uint16_t ShownItem(uint16_t choice, uint16_t choices, const std::array<T, N>& items, Names names) {
    if (choice >= choices) return 0;
    if (names(items[choice])) return choice;
    for (size_t i = 0; i < N; ++i)
        if (names(items[i])) return uint16_t(i);
    return uint16_t(N);
}

struct TShown {
    uint16_t Baud, Parity, Port, DataBits, StopBits;
};

TShown ShownItems(const TCommSettings& s) {
    const TCommChoices& c = s.Choices;
    return {
        ShownItem(c.BaudChoice, designedRates, rates, [&](uint16_t r) { return r == s.Baud; }),
        ShownItem(c.ParityChoice, uint16_t(parities.size()), parities, [&](char p) { return SameParity(p, s.Parity); }),
        ChoiceInRange(c.PortChoice, ports),
        ShownItem(c.DataBitsChoice, uint16_t(dataBits.size()), dataBits, [&](uint16_t d) { return d == s.DataBits; }),
        ChoiceInRange(c.StopBitsChoice, uint16_t(stopBits.size())),
    };
}

std::vector<std::string> BaudItems(const TShown& shown, uint16_t baud) {
    std::vector<std::string> items;
    items.reserve(rates.size() + 1);
    for (uint16_t r : rates) items.push_back(std::to_string(r));
    if (shown.Baud == rates.size()) items.push_back("Other (" + std::to_string(baud) + ")");
    return items;
}

std::vector<std::string> ParityItems(const TShown& shown, char parity) {
    std::vector<std::string> items = {"~N~ONE", "~E~VEN", "O~D~D"};
    if (shown.Parity == parities.size())
        items.push_back(std::tolower(static_cast<unsigned char>(parity)) == 'm' ? "MARK" : "SPACE");
    return items;
}

std::vector<std::string> DataBitsItems(const TShown& shown, uint16_t bits) {
    std::vector<std::string> items = {"~8~", "~7~"};
    if (shown.DataBits == dataBits.size()) items.push_back(std::to_string(bits));
    return items;
}

// The devices chosen with the dialog's device button. They take effect
// only when the dialog itself ends with OK, so that Cancel changes nothing.
struct TPendingDevices {
    std::array<std::optional<std::string>, ports> bindings;
    std::optional<TInputDeviceChoice> input;

    // The input device while the tablet is one, else the device of the port
    // the dialog shows chosen.
    void Choose(uint16_t portChoice) {
        if (InputDeviceChosen()) {
            TInputDeviceChoice choice = input.value_or(CurrentInputDeviceChoice());
            if (InputDeviceDialog(choice)) input = choice;
            return;
        }
        int port = int(ChoiceInRange(portChoice, ports));
        std::string path = bindings[size_t(port)].value_or(PortBinding(port));
        if (PortDeviceDialog(port, path)) bindings[size_t(port)] = path;
    }
    void Apply() const {
        for (int i = 0; i < int(ports); ++i)
            if (bindings[size_t(i)]) SetPortBinding(i, *bindings[size_t(i)]);
        if (input) StoreInputDeviceChoice(*input);
    }
};

// A button that runs its action where a plain one sends its command.
class TActionButton : public TButton {
public:
    TActionButton(const TRect& bounds, const std::string& title, uint16_t command, std::function<void()> action)
        : TButton(bounds, title, command, bfNormal), action(std::move(action)) {}
    void Press() override { action(); }

private:
    std::function<void()> action;
};

TRadioButtons* Cluster(TEntryDialog* d, const TRect& r, std::vector<std::string> items) {
    auto* c = new TRadioButtons(r, std::move(items));
    c->helpCtx = hcCommDialog;
    d->Insert(c);
    return c;
}

// The dialog's items as the choices: a designed button's index goes to its
// choice word, any other item to the companion file, which an item showing
// a setting no button names keeps as it is.
void TakeItems(const TShown& items, TCommSettings& s) {
    TCompanion& companion = Settings.Companion;
    if (items.Baud < designedRates) {
        s.Choices.BaudChoice = items.Baud;
        companion.Erase(baudKey);
    } else {
        companion.Set(baudKey, std::to_string(items.Baud < rates.size() ? rates[items.Baud] : s.Baud));
    }
    if (items.Parity < parities.size()) {
        s.Choices.ParityChoice = items.Parity;
        companion.Erase(parityKey);
    } else {
        companion.Set(parityKey, std::string(1, s.Parity));
    }
    s.Choices.PortChoice = items.Port;
    if (items.DataBits < dataBits.size()) {
        s.Choices.DataBitsChoice = items.DataBits;
        companion.Erase(dataBitsKey);
    } else {
        companion.Set(dataBitsKey, std::to_string(s.DataBits));
    }
    s.Choices.StopBitsChoice = items.StopBits;
}

// A setting the user changed in the dialog is theirs: a value of the setup
// file that was not used is not written back over it.
void ForgetChangedUnused(const TShown& before, const TShown& after) {
    const std::pair<bool, std::array<const char*, 2>> fields[] = {
        {before.Baud != after.Baud, {"Baud", "BaudChoice"}},
        {before.Parity != after.Parity, {"Parity", "ParityChoice"}},
        {before.Port != after.Port, {"Port", "PortChoice"}},
        {before.DataBits != after.DataBits, {"DataBits", "DataBitsChoice"}},
        {before.StopBits != after.StopBits, {"StopBits", "StopBitsChoice"}},
    };
    for (const auto& [changed, keys] : fields)
        if (changed)
            for (const char* key : keys) ForgetUnused(Settings, key);
}
}

void ApplyCommChoices() {
    const TCommChoices& c = Settings.Comm.Choices;
    TCommSettings& s = Settings.Comm;
    if (c.PortChoice < ports) s.Port = uint8_t(c.PortChoice);
    if (const auto rate = CompanionWord(baudKey); rate && IsStandardBaudRate(*rate)) s.Baud = *rate;
    else if (c.BaudChoice < designedRates) s.Baud = rates[c.BaudChoice];
    if (const auto parity = Settings.Companion.Get(parityKey);
        parity && parity->size() == 1 && IsUsableParity((*parity)[0]))
        s.Parity = (*parity)[0];
    else if (c.ParityChoice < parities.size()) s.Parity = parities[c.ParityChoice];
    if (const auto bits = CompanionWord(dataBitsKey); bits && *bits >= 5 && *bits <= 8) s.DataBits = *bits;
    else if (c.DataBitsChoice < dataBits.size()) s.DataBits = dataBits[c.DataBitsChoice];
    if (c.StopBitsChoice < stopBits.size()) s.StopBits = stopBits[c.StopBitsChoice];
}

void CommSettingsDialog() {
    TOwnedView<TEntryDialog> d = NewDialog(TRect(0, 0, 61, 14), "Communication Parameters", hcCommDialog);
    if (!d) return;
    PlaceDialogTop(d.get(), 0);
    TCommSettings& s = Settings.Comm;
    const TShown shown = ShownItems(s);
    TRadioButtons* baud = Cluster(d.get(), TRect(3, 3, 20, 11), BaudItems(shown, s.Baud));
    d->Insert(new TLabel(TRect(2, 2, 12, 3), "~B~aud Rate", baud));
    Cluster(d.get(), TRect(21, 3, 31, 7), ParityItems(shown, s.Parity));
    d->Insert(new TStaticText(TRect(21, 2, 28, 3), "Parity"));
    TRadioButtons* port = Cluster(d.get(), TRect(34, 3, 43, 7), {"COM1", "COM2", "COM3", "COM4"});
    d->Insert(new TLabel(TRect(33, 2, 38, 3), "~P~ort", port));
    Cluster(d.get(), TRect(21, 8, 27, 11), DataBitsItems(shown, s.DataBits));
    d->Insert(new TStaticText(TRect(28, 8, 32, 9), "Data"));
    d->Insert(new TStaticText(TRect(28, 9, 32, 10), "Bits"));
    Cluster(d.get(), TRect(38, 8, 44, 10), {"~1~", "~2~"});
    d->Insert(new TStaticText(TRect(34, 8, 38, 9), "Stop"));
    d->Insert(new TStaticText(TRect(34, 9, 38, 10), "Bits"));
    // Which device the port stands for, or the USB tablet's input device;
    // beside the ports, since the dialog's rows are all taken at 80 x 24.
    TPendingDevices pending;
    d->Insert(new TActionButton(TRect(45, 3, 58, 5), "De~v~ice...", cmPortDevice,
                                [&pending, port] { pending.Choose(port->value); }));
    TNoteLines lines;
    lines[0] = "  Set parameters to match those of your digitizer.  ";
    TDataRecord record;
    record.PutWord(shown.Baud)
        .PutWord(shown.Parity)
        .PutWord(shown.Port)
        .PutWord(shown.DataBits)
        .PutWord(shown.StopBits);
    if (!RunSetupDialog(std::move(d), lines, 1, record)) return;
    pending.Apply();
    size_t offset = 0;
    TShown chosen;
    chosen.Baud = record.GetWord(offset);
    chosen.Parity = record.GetWord(offset);
    chosen.Port = record.GetWord(offset);
    chosen.DataBits = record.GetWord(offset);
    chosen.StopBits = record.GetWord(offset);
    TakeItems(chosen, s);
    ApplyCommChoices();
    ForgetChangedUnused(shown, chosen);
    // The port opens again with the new line settings.
    RefreshCoords();
    CommChosen = true;
    NotConfigured = false;
}
