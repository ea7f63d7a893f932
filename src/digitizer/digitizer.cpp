#include "digitizer/digitizer.h"
#include "digitizer/ascii_fields.h"
#include "digitizer/number_format.h"
#include "digitizer/serial_driver.h"
#include "settings/settings.h"
#include "ui/commands.h"

std::string CoordText;
std::string AsciiLine;
TDigitizerReading BinaryReading;
TView* CurrentPrompt = nullptr;

void ResetDigitizerState() {
    CoordText.clear();
    AsciiLine.clear();
    BinaryReading = TDigitizerReading{};
    CurrentPrompt = nullptr;
}

TDigitizer::TDigitizer(const TRect& bounds) : TView(bounds) {
    const TCommSettings& c = Settings.Comm;
    opened = SerialOpen(c.Port, c.Baud, c.Parity, c.DataBits, c.StopBits);
}

// What the tablet has sent so far is read and dropped, then the format's
// command bytes go out and the last known position is shown at once.
void TDigitizer::Prepare() {
    int format = Settings.Format;
    if (format == dfAscii) {
        AsciiLine.clear();
        (void)ReadAsciiRecord(AsciiLine);
    } else {
        BinaryReading = TDigitizerReading{};
        (void)ReadBinaryRecord(format, BinaryReading);
    }
    // A tablet that takes no command still sends in the format it is set to.
    for (uint8_t b : FormatCommandBytes(format)) (void)SerialSendByte(b);
    UpdatePosition();
}

TDigitizer::~TDigitizer() {
    if (opened) SerialClose();
}

void TDigitizer::Draw() {
    TDrawBuffer b(size.x > 0 ? size.x : 1);
    b.MoveChar(0, U' ', DisplayAttr, size.x);
    int len = int(CoordText.size());
    int offset = len < size.x ? (size.x - len) / 2 : 0;
    b.MoveStr(offset, CoordText, DisplayAttr, size.x - offset);
    WriteLine(0, 0, size.x, 1, b);
}

void TDigitizer::UpdatePosition() {
    // A reading the transformation cannot map keeps the last map position.
    (void)ApplyProjective();
    const TOutputPrecision& p = Settings.Precision;
    CoordText =
        FormatNumber(DigitizerMapX, p.Width, p.Decimals) + "  " + FormatNumber(DigitizerMapY, p.Width, p.Decimals);
    DrawView();
}

bool TDigitizer::Calibrate(TCalPoints& digPoints, TCalPoints& mapPoints) {
    return ComputeProjective(digPoints, mapPoints);
}

void TDigitizer::Poll() {
    int format = Settings.Format;
    bool pressed = false;
    if (format == dfAscii) {
        if (!ReadAsciiRecord(AsciiLine)) return;
        const TAsciiLayout& a = Settings.Ascii;
        Settings.LastRawX = AsciiNumber(AsciiField(AsciiLine, a.Start[0], a.Length[0]));
        Settings.LastRawY = AsciiNumber(AsciiField(AsciiLine, a.Start[1], a.Length[1]));
        pressed = AsciiButtonPressed(AsciiLine, a.ButtonPos);
    } else if (format >= dfLowResBinary && format <= dfUIOFBinary) {
        if (!ReadBinaryRecord(format, BinaryReading)) return;
        Settings.LastRawX = BinaryReading.X;
        Settings.LastRawY = BinaryReading.Y;
        pressed = BinaryReading.Button != 0;
    } else {
        return;
    }
    UpdatePosition();
    if (pressed && CurrentPrompt) Message(CurrentPrompt, evBroadcast, cmButtonPressed, this);
}

void TAxisDigitizer::UpdatePosition() {
    ApplyAxis();
    const TOutputPrecision& p = Settings.Precision;
    std::string x = FormatNumber(DigitizerMapX, p.Width2, p.Decimals2);
    std::string y = FormatNumber(DigitizerMapY, p.Width, p.Decimals);
    CoordText = y + "  " + x;
    DrawView();
}

bool TAxisDigitizer::Calibrate(TCalPoints& digPoints, TCalPoints& mapPoints) {
    return ComputeAxis(digPoints, mapPoints);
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
        return nullptr;
    }
    if (!d->Opened()) return nullptr;
    d->Prepare();
    return d;
}
