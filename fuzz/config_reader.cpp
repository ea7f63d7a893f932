// Reading configuration files: whatever the bytes, no crash; afterwards
// every field holds a value the program can use, a value it cannot use is
// written back as the file held it; and reading what a save of those
// settings writes gives the same settings (and the same bytes) back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include "settings/config_format.h"
#include "settings/settings.h"

namespace {

bool Finite(long double v) { return std::isfinite(v); }

bool OneOf(uint16_t v, std::initializer_list<uint16_t> allowed) {
    for (uint16_t a : allowed)
        if (v == a) return true;
    return false;
}

// The ranges the dialogs, the serial driver and the displays rely on.
bool InRange(const TSettings& s) {
    const TCommChoices& c = s.Comm.Choices;
    if (c.BaudChoice > 3 || c.ParityChoice > 2 || c.PortChoice > 3 || c.DataBitsChoice > 1 || c.StopBitsChoice > 1)
        return false;
    if (s.FormatChoice > 4 || s.CoordTypeChoice > 1 || s.PrinterPort > 3) return false;
    for (const TKnownPointText& p : s.KnownPoints)
        if (p.X.size() > 10 || p.Y.size() > 10) return false;
    const TCalibration& k = s.Calib;
    for (long double v :
         {k.CosA, k.SinA, k.ScaleX, k.ScaleY, k.OffsetX, k.OffsetY, s.LastRawX, s.LastRawY, s.North.Angle})
        if (!Finite(v)) return false;
    for (const auto& row : k.Matrix)
        for (long double v : row)
            if (!Finite(v)) return false;
    const TOutputPrecision& p = s.Precision;
    if (p.Width < 1 || p.Width > 12 || p.Width2 < 1 || p.Width2 > 12 || p.Decimals > 10 || p.Decimals2 > 10)
        return false;
    if (s.Comm.Port > 3 || !IsStandardBaudRate(s.Comm.Baud) || !IsUsableParity(s.Comm.Parity)) return false;
    if (s.Comm.DataBits < 5 || s.Comm.DataBits > 8 || !OneOf(s.Comm.StopBits, {1, 2})) return false;
    const THpglParams& h = s.Hpgl;
    if (h.PaperSize > 9 || h.DeleteClose > 1 || h.Rotate > 1) return false;
    for (const std::string* t : {&h.MinX, &h.MinY, &h.MaxX, &h.MaxY, &h.Tolerance, &h.Scale})
        if (t->size() > 10) return false;
    return h.OutputFile.size() <= 79;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TSettings loaded;
    const TConfigDecode result = DecodeConfig(bytes, loaded);
    if (result == TConfigDecode::WrongHeader && !(loaded == TSettings{})) std::abort();
    if (!InRange(loaded)) std::abort();

    const std::string saved = EncodeConfig(loaded);
    if (saved.size() != ConfigFileSize) std::abort();
    // A value that was not used goes back as the file held it.
    for (const TUnusedValue& u : loaded.Unused)
        if (saved.compare(u.Offset, u.Stored.size(), u.Stored) != 0 ||
            bytes.substr(u.Offset, u.Stored.size()) != u.Stored)
            std::abort();
    TSettings reloaded;
    if (DecodeConfig(saved, reloaded) != TConfigDecode::Complete) std::abort();
    if (!(reloaded == loaded)) std::abort();
    if (EncodeConfig(reloaded) != saved) std::abort();
    return 0;
}
