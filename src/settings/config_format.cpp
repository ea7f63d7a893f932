#include "settings/config_format.h"

#include <algorithm>
#include <initializer_list>

#include "settings/real_formats.h"

namespace {

// Versions at which the file gained its trailing groups.
constexpr long double VersionWithAxisTerms = 2.02L;
constexpr long double VersionWithHpgl = 2.04L;

// What the precision dialog lets a user set.
constexpr uint16_t WidthMin = 1, WidthMax = 12;
constexpr uint16_t DecimalsMax = 10;

// Reads fields one after another. A field is taken only when all its bytes
// are there; after the first field that is not, no later field is read.
class TFieldReader {
public:
    TFieldReader(std::string_view bytes, size_t offset) : bytes(bytes), offset(offset) {}
    bool Cut() const { return cut; }

    // A radio index: 0 .. count - 1.
    void Index(uint16_t& field, uint16_t count) {
        WordIf(field, [&](uint16_t v) { return v < count; });
    }
    void InRange(uint16_t& field, uint16_t lo, uint16_t hi) {
        WordIf(field, [&](uint16_t v) { return v >= lo && v <= hi; });
    }
    void OneOf(uint16_t& field, std::initializer_list<uint16_t> allowed) {
        WordIf(field, [&](uint16_t v) { return std::find(allowed.begin(), allowed.end(), v) != allowed.end(); });
    }
    void Signed(int16_t& field) {
        WordIf(field, [](uint16_t) { return true; });
    }
    template <class T> void AnyByte(T& field) {
        if (const uint8_t* p = Take(1)) field = static_cast<T>(p[0]);
    }
    void Byte(uint8_t& field, uint8_t max) {
        if (const uint8_t* p = Take(1); p && p[0] <= max) field = p[0];
    }
    void Boolean(bool& field) {
        if (const uint8_t* p = Take(1); p && p[0] <= 1) field = p[0] == 1;
    }
    void Char(char& field, std::string_view allowed) {
        if (const uint8_t* p = Take(1); p && allowed.find(static_cast<char>(p[0])) != std::string_view::npos)
            field = static_cast<char>(p[0]);
    }
    void Extended(long double& field) {
        const uint8_t* p = Take(10);
        if (!p) return;
        TExtendedBytes b;
        std::copy(p, p + b.size(), b.begin());
        // A value that is no number leaves the field as it was.
        (void)DecodeExtended(b, field);
    }
    void String(std::string& field, size_t room) {
        const uint8_t* p = Take(room + 1);
        if (p && p[0] <= room) field.assign(reinterpret_cast<const char*>(p + 1), p[0]);
    }

private:
    const uint8_t* Take(size_t n) {
        if (cut || bytes.size() - offset < n) {
            cut = true;
            return nullptr;
        }
        const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data()) + offset;
        offset += n;
        return p;
    }
    template <class T, class Allowed> void WordIf(T& field, Allowed allowed) {
        const uint8_t* p = Take(2);
        if (!p) return;
        const uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
        if (allowed(v)) field = static_cast<T>(v);
    }

    std::string_view bytes;
    size_t offset;
    bool cut = false;
};

class TFieldWriter {
public:
    void Word(uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    }
    void Byte(uint8_t v) { out += static_cast<char>(v); }
    void Boolean(bool v) { Byte(v ? 1 : 0); }
    void Char(char c) { out += c; }
    void Extended(long double v) {
        for (uint8_t b : EncodeExtended(v)) Byte(b);
    }
    // The bytes after the text are zero. A text longer than the room is
    // replaced by the fallback, since a cut one could mean another thing.
    void String(const std::string& text, size_t room, const std::string& fallback) {
        const std::string& s = text.size() <= room ? text : fallback;
        Byte(static_cast<uint8_t>(s.size()));
        out += s;
        out.append(room - s.size(), '\0');
    }
    void Bytes(const uint8_t* p, size_t n) { out.append(reinterpret_cast<const char*>(p), n); }
    std::string out;
};

// Whether the bytes there are agree with the header as far as they go. A
// file too short for the whole header that already differs from it is no
// configuration file at all, rather than one cut short.
bool HeaderMatches(std::string_view bytes) {
    std::string header(1, static_cast<char>(ConfigHeader.size()));
    header += ConfigHeader;
    const size_t n = std::min(bytes.size(), header.size());
    return bytes.substr(0, n) == std::string_view(header).substr(0, n);
}

void ReadPrecisionPair(TFieldReader& r, uint16_t& width, uint16_t& decimals) {
    r.InRange(width, WidthMin, WidthMax);
    r.InRange(decimals, 0, DecimalsMax);
}

// Offsets 27 to 295: the groups every version has.
void ReadBaseGroups(TFieldReader& r, TSettings& s) {
    TCommChoices& c = s.Comm.Choices;
    r.Index(c.BaudChoice, 4);
    r.Index(c.ParityChoice, 3);
    r.Index(c.PortChoice, 4);
    r.Index(c.DataBitsChoice, 2);
    r.Index(c.StopBitsChoice, 2);
    r.Index(s.FormatChoice, 5);
    r.Index(s.CoordTypeChoice, 2);
    for (TKnownPointText& p : s.KnownPoints) {
        r.String(p.X, KnownPointTextMax);
        r.String(p.Y, KnownPointTextMax);
    }
    r.Extended(s.Calib.CosA);
    r.Extended(s.Calib.SinA);
    r.Signed(s.Ascii.ButtonPos);
    r.Signed(s.Ascii.Start[0]);
    r.Signed(s.Ascii.Start[1]);
    r.Signed(s.Ascii.Length[0]);
    r.Signed(s.Ascii.Length[1]);
    r.Boolean(s.North.Unset);
    r.Boolean(s.Calib.LonLat);
    r.Extended(s.North.Angle);
    ReadPrecisionPair(r, s.Precision.Width, s.Precision.Decimals);
    r.Extended(s.LastRawX);
    r.Extended(s.LastRawY);
    for (auto& row : s.Calib.Matrix)
        for (long double& m : row) r.Extended(m);
    r.AnyByte(s.Format);
    r.Byte(s.Comm.Port, 3);
    r.OneOf(s.Comm.Baud, {9600, 4800, 2400, 1200});
    r.Char(s.Comm.Parity, "NEOneo");
    r.OneOf(s.Comm.DataBits, {8, 7});
    r.OneOf(s.Comm.StopBits, {1, 2});
    r.Index(s.PrinterPort, 4);
}

// Offsets 296 to 340, from version 2.02 on.
void ReadAxisGroup(TFieldReader& r, TSettings& s) {
    r.AnyByte(s.Calib.Kind);
    r.Extended(s.Calib.ScaleX);
    r.Extended(s.Calib.ScaleY);
    r.Extended(s.Calib.OffsetX);
    r.Extended(s.Calib.OffsetY);
    ReadPrecisionPair(r, s.Precision.Width2, s.Precision.Decimals2);
}

void SetAxisDefaults(TSettings& s) {
    const TCalibration d;
    s.Calib.CosA = d.CosA;
    s.Calib.SinA = d.SinA;
    s.Calib.ScaleX = d.ScaleX;
    s.Calib.ScaleY = d.ScaleY;
    s.Calib.OffsetX = d.OffsetX;
    s.Calib.OffsetY = d.OffsetY;
    s.Calib.Kind = d.Kind;
    s.Precision.Width2 = s.Precision.Width;
    s.Precision.Decimals2 = s.Precision.Decimals;
}

// Offsets 341 to 492, from version 2.04 on.
void ReadHpglGroup(TFieldReader& r, THpglParams& h) {
    r.Index(h.PaperSize, 10);
    r.String(h.MinX, HpglTextMax);
    r.String(h.MinY, HpglTextMax);
    r.String(h.MaxX, HpglTextMax);
    r.String(h.MaxY, HpglTextMax);
    r.Index(h.DeleteClose, 2);
    r.String(h.Tolerance, HpglTextMax);
    r.Index(h.Rotate, 2);
    r.String(h.Scale, HpglTextMax);
    r.String(h.OutputFile, FileNameMax);
}

}  // namespace

TConfigDecode DecodeConfig(std::string_view bytes, TSettings& s) {
    constexpr size_t headerSize = ConfigHeader.size() + 1;
    if (!HeaderMatches(bytes)) return TConfigDecode::WrongHeader;
    if (bytes.size() < headerSize) return TConfigDecode::Cut;
    if (bytes.size() < headerSize + ProgramVersionBytes.size()) return TConfigDecode::Cut;
    TReal48Bytes versionBytes;
    std::copy_n(bytes.begin() + headerSize, versionBytes.size(), versionBytes.begin());
    const long double version = DecodeReal48(versionBytes);

    TFieldReader r(bytes, headerSize + versionBytes.size());
    ReadBaseGroups(r, s);
    if (r.Cut()) return TConfigDecode::Cut;
    if (version >= VersionWithAxisTerms) {
        ReadAxisGroup(r, s);
        if (r.Cut()) return TConfigDecode::Cut;
    } else {
        SetAxisDefaults(s);
    }
    if (version >= VersionWithHpgl) {
        ReadHpglGroup(r, s.Hpgl);
        if (r.Cut()) return TConfigDecode::Cut;
    } else {
        s.Hpgl = THpglParams{};
    }
    return TConfigDecode::Complete;
}

bool HpglFileNameFits(const TSettings& s) { return s.Hpgl.OutputFile.size() <= FileNameMax; }

std::string EncodeConfig(const TSettings& s) {
    const TSettings defaults;
    TFieldWriter w;
    w.Byte(static_cast<uint8_t>(ConfigHeader.size()));
    w.Bytes(reinterpret_cast<const uint8_t*>(ConfigHeader.data()), ConfigHeader.size());
    w.Bytes(ProgramVersionBytes.data(), ProgramVersionBytes.size());

    const TCommChoices& c = s.Comm.Choices;
    for (uint16_t choice : {c.BaudChoice, c.ParityChoice, c.PortChoice, c.DataBitsChoice, c.StopBitsChoice})
        w.Word(choice);
    w.Word(s.FormatChoice);
    w.Word(s.CoordTypeChoice);
    for (size_t i = 0; i < s.KnownPoints.size(); ++i) {
        w.String(s.KnownPoints[i].X, KnownPointTextMax, defaults.KnownPoints[i].X);
        w.String(s.KnownPoints[i].Y, KnownPointTextMax, defaults.KnownPoints[i].Y);
    }
    w.Extended(s.Calib.CosA);
    w.Extended(s.Calib.SinA);
    for (int16_t v : {s.Ascii.ButtonPos, s.Ascii.Start[0], s.Ascii.Start[1], s.Ascii.Length[0], s.Ascii.Length[1]})
        w.Word(static_cast<uint16_t>(v));
    w.Boolean(s.North.Unset);
    w.Boolean(s.Calib.LonLat);
    w.Extended(s.North.Angle);
    w.Word(s.Precision.Width);
    w.Word(s.Precision.Decimals);
    w.Extended(s.LastRawX);
    w.Extended(s.LastRawY);
    for (const auto& row : s.Calib.Matrix)
        for (long double m : row) w.Extended(m);
    w.Byte(s.Format);
    w.Byte(s.Comm.Port);
    w.Word(s.Comm.Baud);
    w.Char(s.Comm.Parity);
    w.Word(s.Comm.DataBits);
    w.Word(s.Comm.StopBits);
    w.Word(s.PrinterPort);

    w.Byte(s.Calib.Kind);
    w.Extended(s.Calib.ScaleX);
    w.Extended(s.Calib.ScaleY);
    w.Extended(s.Calib.OffsetX);
    w.Extended(s.Calib.OffsetY);
    w.Word(s.Precision.Width2);
    w.Word(s.Precision.Decimals2);

    const THpglParams& h = s.Hpgl;
    const THpglParams& d = defaults.Hpgl;
    w.Word(h.PaperSize);
    w.String(h.MinX, HpglTextMax, d.MinX);
    w.String(h.MinY, HpglTextMax, d.MinY);
    w.String(h.MaxX, HpglTextMax, d.MaxX);
    w.String(h.MaxY, HpglTextMax, d.MaxY);
    w.Word(h.DeleteClose);
    w.String(h.Tolerance, HpglTextMax, d.Tolerance);
    w.Word(h.Rotate);
    w.String(h.Scale, HpglTextMax, d.Scale);
    w.String(h.OutputFile, FileNameMax, d.OutputFile);
    return w.out;
}
