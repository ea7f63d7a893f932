/*
 * Turns what the tablet sends into a map position on the top line and into button presses for the
 * running mode. CreateDigitizer picks the view by the calibration kind, opens the tablet through
 * its constructor and calls Prepare once the object has its final type. After that each Poll takes
 * at most one record: ReadRecord stores the raw position in Settings, the virtual UpdatePosition
 * maps it, and Publish formats the result. CoordText, MapPositionKnown and the DigitizerMap values
 * are shared globals and always describe the same record, so Publish changes them together.
 */
#include "digitizer/digitizer.h"
#include <cstdint>
#include <limits>
#include <vector>
#include "calibration/sound_positions.h"
#include "digitizer/ascii_fields.h"
#include "digitizer/input_choice.h"
#include "digitizer/input_device.h"
#include "digitizer/port_binding.h"
#include "digitizer/number_format.h"
#include "digitizer/serial_driver.h"
#include "settings/settings.h"
#include "ui/commands.h"

std::string CoordText;
bool MapPositionKnown = true;
uint32_t UnreadableRecords = 0;
std::string AsciiLine;
TDigitizerReading BinaryReading;
TView* CurrentPrompt = nullptr;

void ResetDigitizerState() {
    CoordText.clear();
    MapPositionKnown = true;
    UnreadableRecords = 0;
    AsciiLine.clear();
    BinaryReading = TDigitizerReading{};
    CurrentPrompt = nullptr;
}

namespace {
std::string Counted(uint32_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The parts joined by ", ", or empty when the whole does not fit.
std::string Joined(const std::vector<std::string>& parts, size_t room) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    // An empty result means either no parts or no room, so a caller that must tell the two apart
    // looks at the parts.
    return text.size() <= room ? text : std::string();
}
}

// Three steps, from the full wording to a cut one. "3 unreadable records, 120 bytes lost" takes 36
// characters; with room for 30 it becomes "3 unreadable, 120 lost", and with room for 10 it is cut
// to "3 unreadab".
std::string TabletTroubleText(size_t room) {
    TSerialLosses losses = SerialLosses();
    std::vector<std::string> full, brief;
    if (UnreadableRecords > 0) {
        full.push_back(Counted(UnreadableRecords, "unreadable record", "unreadable records"));
        brief.push_back(Counted(UnreadableRecords, "unreadable", "unreadable"));
    }
    if (losses.Dropped > 0) {
        full.push_back(Counted(losses.Dropped, "byte lost", "bytes lost"));
        brief.push_back(Counted(losses.Dropped, "lost", "lost"));
    }
    if (losses.DeviceCounts && losses.DeviceOverruns > 0) {
        full.push_back(Counted(losses.DeviceOverruns, "overrun at the device", "overruns at the device"));
        brief.push_back(Counted(losses.DeviceOverruns, "overrun", "overruns"));
    }
    // An input device loses readings where the kernel drops its events.
    if (TabletInput.IsOpen() && TabletInput.Lost() > 0) {
        full.push_back(Counted(uint32_t(TabletInput.Lost()), "reading lost", "readings lost"));
        brief.push_back(Counted(uint32_t(TabletInput.Lost()), "lost", "lost"));
    }
    if (TabletInput.IsOpen() && TabletInput.Drops() > 0) {
        full.push_back(Counted(uint32_t(TabletInput.Drops()), "drop at the device", "drops at the device"));
        brief.push_back(Counted(uint32_t(TabletInput.Drops()), "drop", "drops"));
    }
    std::string text = Joined(full, room);
    if (text.empty()) text = Joined(brief, room);
    // SIZE_MAX makes Joined accept any length, so the brief form comes back whole and is cut here.
    if (text.empty() && !brief.empty()) text = Joined(brief, SIZE_MAX).substr(0, room);
    return text;
}

// inputDevice is settled once, so ReadRecord and the destructor keep to the source that was opened
// even if the settings change meanwhile.
TDigitizer::TDigitizer(const TRect& bounds) : TView(bounds), inputDevice(ActiveFormat() == dfInputDevice) {
    TabletOpenProblem.clear();
    UnreadableRecords = 0;
    if (inputDevice) {
        opened = TabletInput.Open(InputDevicePath());
        return;
    }
    const TCommSettings& c = Settings.Comm;
    opened = SerialOpen(c.Port, c.Baud, c.Parity, c.DataBits, c.StopBits);
}

// What the tablet has sent so far is read and dropped, then the format's
// command bytes go out and the last known position is shown at once.
void TDigitizer::Prepare() {
    int format = Settings.Format;
    if (inputDevice) {
        TabletInput.Drain();
    } else if (format == dfAscii) {
        AsciiLine.clear();
        (void)ReadAsciiRecord(AsciiLine);
    } else {
        BinaryReading = TDigitizerReading{};
        (void)ReadBinaryRecord(format, BinaryReading);
    }
    // A tablet that takes no command still sends in the format it is set to.
    if (!inputDevice)
        for (uint8_t b : FormatCommandBytes(format)) (void)SerialSendByte(b);
    // Needs no new record: it maps the raw position kept in Settings. The call is virtual, which
    // is why Prepare is not part of the constructor, where TAxisDigitizer's version would not be
    // reached.
    UpdatePosition();
}

TDigitizer::~TDigitizer() {
    // A failed open has nothing to close; CreateDigitizer destroys such an object.
    if (!opened) return;
    if (inputDevice) TabletInput.Close();
    else SerialClose();
}

void TDigitizer::Draw() {
    std::string text = gone ? TabletGoneText : MapPositionKnown ? CoordText : NoMapPositionText;
    TDrawBuffer b(size.x > 0 ? size.x : 1);
    b.MoveChar(0, U' ', DisplayAttr, size.x);
    int len = int(text.size());
    // Centres the text: 21 characters in a width of 30 start at column 4. Text as wide as the view
    // or wider starts at 0 and loses its end.
    int offset = len < size.x ? (size.x - len) / 2 : 0;
    b.MoveStr(offset, text, DisplayAttr, size.x - offset);
    WriteLine(0, 0, size.x, 1, b);
}

void TDigitizer::Publish(bool mapped, int xWidth, int xDecimals, int yWidth, int yDecimals, bool yFirst) {
    std::string x, y;
    // A number that cannot be formatted counts as no position, just like a failed mapping.
    mapped = mapped && FormatNumber(DigitizerMapX, xWidth, xDecimals, x) &&
        FormatNumber(DigitizerMapY, yWidth, yDecimals, y);
    MapPositionKnown = mapped;
    if (mapped) {
        CoordText = yFirst ? y + "  " + x : x + "  " + y;
    } else {
        // Whatever was there before belongs to another record.
        CoordText.clear();
        // NaN spoils any calculation made with it, where the old values would pass for this
        // record's coordinates.
        DigitizerMapX = DigitizerMapY = std::numeric_limits<long double>::quiet_NaN();
    }
    DrawView();
}

void TDigitizer::UpdatePosition() {
    const TOutputPrecision& p = Settings.Precision;
    const bool mapped = ApplyProjective() &&
        OnTheControlPointsSide(Settings.Calib.Matrix, Settings.ControlPoints, Settings.LastRawX, Settings.LastRawY);
    Publish(mapped, p.Width, p.Decimals, p.Width, p.Decimals, false);
}

bool TDigitizer::Calibrate(TCalPoints& digPoints, TCalPoints& mapPoints) {
    return ComputeSoundProjective(digPoints, mapPoints);
}

// The raw position and pressed are written only when true is returned; after false they still hold
// what they held before.
bool TDigitizer::ReadRecord(bool& pressed) {
    int format = Settings.Format;
    if (inputDevice) {
        TInputReading reading;
        if (!TabletInput.Next(reading)) return false;
        Settings.LastRawX = reading.X;
        Settings.LastRawY = reading.Y;
        pressed = reading.Pressed;
        return true;
    }
    if (format == dfAscii) {
        if (!ReadAsciiRecord(AsciiLine)) return false;
        const TAsciiLayout& a = Settings.Ascii;
        // Held in locals until both fields have parsed, so a good X beside a bad Y does not leave
        // a position mixed from two records.
        long double x, y;
        // Noise is no position and no press: a field that is not a number
        // is not the tablet's 0.
        if (!AsciiNumber(AsciiField(AsciiLine, a.Start[0], a.Length[0]), x) ||
            !AsciiNumber(AsciiField(AsciiLine, a.Start[1], a.Length[1]), y)) {
            ++UnreadableRecords;
            return false;
        }
        Settings.LastRawX = x;
        Settings.LastRawY = y;
        pressed = AsciiButtonPressed(AsciiLine, a.ButtonPos);
        return true;
    }
    if (format < dfLowResBinary || format > dfUIOFBinary || !ReadBinaryRecord(format, BinaryReading)) return false;
    Settings.LastRawX = BinaryReading.X;
    Settings.LastRawY = BinaryReading.Y;
    pressed = BinaryReading.Button != 0;
    return true;
}

void TDigitizer::Poll() {
    bool pressed = false;
    // False can also mean an unreadable record with whole ones behind it, so a vanished device
    // alone is not enough to call the tablet gone.
    if (!ReadRecord(pressed)) {
        // Gone once the device has dropped its lines and nothing it sent
        // is left to read.
        if (!gone && TabletGone() && !RecordWaiting(ActiveFormat())) {
            gone = true;
            DrawView();
        }
        return;
    }
    // Must come before the message, so that the prompt finds this record's position in the
    // globals. The press is sent even when there is no map position; the receiver has to look at
    // MapPositionKnown.
    UpdatePosition();
    if (pressed && CurrentPrompt) Message(CurrentPrompt, evBroadcast, cmButtonPressed, this);
}

void TAxisDigitizer::UpdatePosition() {
    ApplyAxis();
    const TOutputPrecision& p = Settings.Precision;
    // The second precision pair goes to X and the first to Y, so the number shown first uses the
    // first pair.
    Publish(true, p.Width2, p.Decimals2, p.Width, p.Decimals, true);
}

bool TAxisDigitizer::Calibrate(TCalPoints& digPoints, TCalPoints& mapPoints) {
    return ComputeSoundAxis(digPoints, mapPoints);
}

TOwnedView<TDigitizer> CreateDigitizer(const TRect& bounds) {
    TOwnedView<TDigitizer> d;
    switch (Settings.Calib.Kind) {
    case ckProjective:
        d = MakeOwnedView<TDigitizer>(bounds);
        break;
    case ckAxis:
        d = MakeOwnedView<TAxisDigitizer>(bounds);
        break;
    default:
        // An unknown kind returns before any device is opened.
        return nullptr;
    }
    if (!d->Opened()) return nullptr;
    d->Prepare();
    return d;
}

bool TabletGone() { return SerialDeviceGone() || (TabletInput.IsOpen() && TabletInput.Gone()); }

size_t TabletUnread() {
    if (!TabletInput.IsOpen()) return SerialDriver.ReceiveCount;
    // Called for its effect, not its answer: it takes in what has come, so that Waiting counts it
    // too.
    TabletInput.ReadingWaiting();
    return TabletInput.Waiting();
}
