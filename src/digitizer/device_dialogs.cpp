#include "digitizer/device_dialogs.h"
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <vector>
#include "digitizer/input_choice.h"
#include "digitizer/input_device.h"
#include "digitizer/port_binding.h"
#include "host/device_tree.h"
#include "host/utf8.h"
#include "toolkit/label.h"
#include "toolkit/listviewer.h"
#include "toolkit/scrollbar.h"
#include "toolkit/statictext.h"
#include "ui/commands.h"
#include "ui/dialog_placement.h"
#include "ui/entry_dialog.h"
#include "ui/message_box.h"
#include "ui/setup_dialog.h"

namespace {
constexpr size_t RangeTextMax = 11;  // a 32-bit number with its sign

// The devices found, one a row: the path, and what tells it apart. Moving
// to a device, or choosing the one the list stands on (Space, a click:
// with one device found there is nowhere to move to), puts its path into
// the path line.
class TDeviceList : public TListViewer {
public:
    TDeviceList(const TRect& bounds, TScrollBar* bar, std::vector<TFoundDevice> devices)
        : TListViewer(bounds, 1, nullptr, bar), devices(std::move(devices)) {
        emptyText = "<none found>";
        SetRange(int(this->devices.size()));
    }
    std::string GetText(int item, int maxChars) override {
        if (item < 0 || item >= int(devices.size())) return {};
        const TFoundDevice& d = devices[size_t(item)];
        return CutUtf8(d.Detail.empty() ? d.Path : d.Path + "  (" + d.Detail + ")", size_t(maxChars));
    }
    void FocusItem(int item) override {
        TListViewer::FocusItem(item);
        if (OnMove && item >= 0 && item < int(devices.size())) OnMove(devices[size_t(item)].Path);
    }
    // Starts on the device of path, when it is in the list.
    void StartAt(const std::string& path) {
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i].Path == path) {
                focused = int(i);
                topItem = std::max(0, int(i) - size.y + 1);
            }
    }
    std::function<void(const std::string&)> OnMove;

private:
    std::vector<TFoundDevice> devices;
};

// A line of text that changes while the dialog runs.
class TLiveText : public TStaticText {
public:
    using TStaticText::TStaticText;
    std::string GetText() const override { return text; }
    void Show(const std::string& t) {
        text = t;
        DrawView();
    }

private:
    std::string text;
};

// The list with its scroll bar at the right edge of bounds, under its label.
TDeviceList* InsertDeviceList(TEntryDialog* d, const TRect& bounds, std::vector<TFoundDevice> devices) {
    auto* bar = new TScrollBar(TRect(bounds.b.x - 1, bounds.a.y, bounds.b.x, bounds.b.y));
    auto* list = new TDeviceList(TRect(bounds.a.x, bounds.a.y, bounds.b.x - 1, bounds.b.y), bar, std::move(devices));
    d->Insert(list);
    d->Insert(bar);
    d->Insert(new TLabel(TRect(bounds.a.x - 1, bounds.a.y - 1, bounds.a.x + 16, bounds.a.y), "~D~evices found:", list));
    return list;
}

TEntryInputLine* InsertPathLine(TEntryDialog* d, int y, int right) {
    auto* line = new TEntryInputLine(TRect(10, y, right, y + 1), DevicePathMax);
    d->Insert(line);
    d->Insert(new TLabel(TRect(2, y, 9, y + 1), "~P~ath:", line));
    return line;
}

std::string PortName(int port) { return "COM" + std::to_string(port + 1); }

// What the path line of a port's chooser comes to at the open.
std::string PortNote(int port) {
    std::string variable = PortVariableValue(port);
    if (!variable.empty()) return PortVariable(port) + " names " + variable + " and comes first.";
    return "No path: " + DeviceRoot() + "dev/ttyS" + std::to_string(port) + ".";
}

bool RangeNumber(const std::string& text, int32_t& value) {
    std::string t = TrimLeft(text);
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    value = int32_t(v);
    return true;
}

// The range texts as a rising range of each axis.
bool ParseRanges(const std::array<std::string, 4>& texts, TAxisRange& x, TAxisRange& y) {
    int32_t v[4];
    for (size_t i = 0; i < 4; ++i)
        if (!RangeNumber(texts[i], v[i])) return false;
    x = {v[0], v[1]};
    y = {v[2], v[3]};
    return x.Known() && y.Known();
}

// While the variable names the input device, a device chosen here is not
// the one read: the info line says so first.
std::string VariableNote() {
    const char* variable = std::getenv(InputDeviceVariable);
    if (!variable || !*variable) return "";
    return std::string(InputDeviceVariable) + " names " + variable + " and comes first.";
}

// What the info line says of the device at path.
std::string InfoText(const std::string& path) {
    if (path.empty()) return "";
    TInputDeviceInfo info;
    std::string problem;
    if (ProbeInputDevice(path, info, problem) != TProbeResult::Tablet) return problem;
    std::string text = DescribeInputDevice(info);
    return info.Name.empty() ? text : info.Name + ": " + text;
}

void InsertRangeRow(TEntryDialog* d, int y, const std::string& axis) {
    d->Insert(new TStaticText(TRect(21, y, 29, y + 1), axis + " from"));
    d->Insert(new TEntryInputLine(TRect(29, y, 42, y + 1), RangeTextMax));
    d->Insert(new TStaticText(TRect(43, y, 46, y + 1), "to"));
    d->Insert(new TEntryInputLine(TRect(46, y, 59, y + 1), RangeTextMax));
}
}

bool PortDeviceDialog(int port, std::string& path) {
    TOwnedView<TEntryDialog> d =
        NewDialog(TRect(0, 0, 70, 14), "Serial Device for " + PortName(port), hcPortDeviceDialog);
    if (!d) return false;
    PlaceDialogTop(d.get(), 0);
    TDeviceList* list = InsertDeviceList(d.get(), TRect(3, 2, 67, 7), FindSerialDevices());
    list->StartAt(path);
    TEntryInputLine* line = InsertPathLine(d.get(), 8, 67);
    list->OnMove = [line](const std::string& p) {
        line->SetText(p);
        line->DrawView();
    };
    d->Insert(new TStaticText(TRect(10, 9, 67, 11), PortNote(port)));
    TNoteLines lines;
    lines[0] = "  Choose the serial device the tablet is connected to.  ";
    TDataRecord record;
    record.PutString(path, DevicePathMax);
    if (!RunSetupDialog(std::move(d), lines, 1, record)) return false;
    size_t offset = 0;
    path = TrimRight(TrimLeft(record.GetString(offset, DevicePathMax)));
    return true;
}

TInputDeviceChoice CurrentInputDeviceChoice() { return {ChosenInputDevice(), LinkRangeX(), LinkRangeY()}; }

void StoreInputDeviceChoice(const TInputDeviceChoice& choice) {
    SetChosenInputDevice(choice.Path);
    SetLinkRanges(choice.X, choice.Y);
}

bool InputDeviceDialog(TInputDeviceChoice& choice) {
    std::string path = choice.Path;
    std::array<std::string, 4> ranges = {std::to_string(choice.X.Min), std::to_string(choice.X.Max),
                                         std::to_string(choice.Y.Min), std::to_string(choice.Y.Max)};
    for (;;) {
        TOwnedView<TEntryDialog> d = NewDialog(TRect(0, 0, 70, 14), "Input Device", hcInputDeviceDialog);
        if (!d) return false;
        PlaceDialogTop(d.get(), 0);
        TDeviceList* list = InsertDeviceList(d.get(), TRect(3, 2, 67, 6), FindInputDevices());
        list->StartAt(path);
        TEntryInputLine* line = InsertPathLine(d.get(), 7, 67);
        auto* info = new TLiveText(TRect(10, 8, 67, 9), "");
        d->Insert(info);
        const std::string note = VariableNote();
        info->Show(CutUtf8(note.empty() ? InfoText(path) : note, 57));
        list->OnMove = [line, info](const std::string& p) {
            line->SetText(p);
            line->DrawView();
            info->Show(CutUtf8(InfoText(p), 57));
        };
        d->Insert(new TStaticText(TRect(2, 9, 20, 10), "Range of a link:"));
        InsertRangeRow(d.get(), 9, "X");
        InsertRangeRow(d.get(), 10, "Y");
        TNoteLines lines;
        lines[0] = "  Choose the input device of the USB tablet.  ";
        TDataRecord record;
        record.PutString(path, DevicePathMax);
        for (const std::string& r : ranges) record.PutString(r, RangeTextMax);
        bool valid = false;
        TInputDeviceChoice entered;
        auto check = [&](const TDataRecord& r) {
            size_t offset = 0;
            path = TrimRight(TrimLeft(r.GetString(offset, DevicePathMax)));
            for (std::string& t : ranges) t = r.GetString(offset, RangeTextMax);
            entered.Path = path;
            if (!ParseRanges(ranges, entered.X, entered.Y)) {
                AlertBox("ERROR!", "Invalid input data.", cmOK, hcMessageBox);
                return;
            }
            // A device that is there but is no tablet is refused; one that
            // cannot be opened now (unplugged, no permission) may be chosen,
            // and the open says why it fails.
            TInputDeviceInfo probed;
            std::string problem;
            if (!path.empty() && ProbeInputDevice(path, probed, problem) == TProbeResult::NoTablet) {
                AlertBox("ERROR!", problem, cmOK, hcMessageBox);
                return;
            }
            valid = true;
        };
        if (!RunSetupDialog(std::move(d), lines, 1, record, check)) return false;
        if (valid) {
            choice = entered;
            return true;
        }
    }
}
