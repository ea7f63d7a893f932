/*
 * Turns the settings into the fixed byte layout of the configuration file and back. DecodeConfig
 * checks the header, decodes the version, and passes one TFieldReader through the groups that
 * version holds, filling the later groups with defaults for an older file. EncodeConfig writes the
 * newest layout through a TFieldWriter in the same field order, which the two must keep in step
 * since nothing in the bytes names a field. Values the reader refuses travel through
 * TSettings::Unused: KeepUnused records what the settings encode to at that moment, and a later
 * EncodeConfig compares against it before putting the stored bytes back.
 */
#include "settings/config_format.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "settings/real_formats.h"

namespace {

// Versions at which the file gained its trailing groups.
constexpr long double VersionWithAxisTerms = 2.02L;
constexpr long double VersionWithHpgl = 2.04L;

// What the precision dialog lets a user set.
constexpr uint16_t WidthMin = 1, WidthMax = 12;
constexpr uint16_t DecimalsMax = 10;

// A field as the reader reports a value of it that is not used: its key,
// its name in words, and its reset group.
struct TField {
    const char* Key;
    const char* Name;
    uint16_t Group;
};

// Reads fields one after another. A field is taken only when all its bytes
// are there; after the first field that is not, no later field is read. A
// whole field whose value the program cannot use keeps the value it had and
// is noted, with its bytes, in Unused.
class TFieldReader {
public:
    // The reader only borrows the bytes, so they must outlive it. The starting offset must not
    // pass their end, because Take subtracts it from the size without a sign.
    TFieldReader(std::string_view bytes, size_t offset) : bytes(bytes), offset(offset) {}
    // Once set this stays set, so one check after a whole group is enough to learn whether any
    // field in it was missing.
    bool Cut() const { return cut; }
    std::vector<TUnusedValue> Unused;

    // A radio index: 0 .. count - 1.
    void Index(const TField& f, uint16_t& field, uint16_t count) {
        // The comparison with count is strict: a count of 4 takes 0 to 3 and refuses 4.
        WordIf(f, field, [&](uint16_t v) { return v < count; });
    }
    void InRange(const TField& f, uint16_t& field, uint16_t lo, uint16_t hi) {
        WordIf(f, field, [&](uint16_t v) { return v >= lo && v <= hi; });
    }
    template <class Allowed> void Word(const TField& f, uint16_t& field, Allowed allowed) { WordIf(f, field, allowed); }
    void Signed(int16_t& field) {
        // The low byte comes first. FF FF gives 65535, which the cast turns into -1; EncodeConfig
        // casts the other way to store the same two bytes.
        if (const uint8_t* p = Take(2)) field = static_cast<int16_t>(p[0] | (p[1] << 8));
    }
    template <class T> void AnyByte(T& field) {
        if (const uint8_t* p = Take(1)) field = static_cast<T>(p[0]);
    }
    void Byte(const TField& f, uint8_t& field, uint8_t max) {
        const uint8_t* p = Take(1);
        if (!p) return;
        // A refused byte has still been consumed, so the next field starts at its right place.
        if (p[0] <= max) field = p[0];
        else Reject(f, 1, std::to_string(p[0]));
    }
    void Boolean(const TField& f, bool& field) {
        const uint8_t* p = Take(1);
        if (!p) return;
        // A stored 2 is refused rather than read as true, which lets its byte be written back
        // instead of becoming 1.
        if (p[0] <= 1) field = p[0] == 1;
        else Reject(f, 1, std::to_string(p[0]));
    }
    void Char(const TField& f, char& field, bool (*usable)(char)) {
        const uint8_t* p = Take(1);
        if (!p) return;
        const char c = static_cast<char>(p[0]);
        // Only printable characters other than the blank are shown as themselves in the warning: a
        // refused 'X' appears as "X", while a blank appears as "code 32".
        if (usable(c)) field = c;
        else Reject(f, 1, p[0] > 0x20 && p[0] < 0x7F ? std::string(1, c) : "code " + std::to_string(p[0]));
    }
    void Extended(const TField& f, long double& field) {
        const uint8_t* p = Take(10);
        if (!p) return;
        TExtendedBytes b;
        std::copy(p, p + b.size(), b.begin());
        // The decoder is handed the setting itself, so a refused field keeps its old value only if
        // DecodeExtended leaves its output alone when it returns false.
        if (!DecodeExtended(b, field)) Reject(f, b.size(), "no finite number");
    }
    void String(const TField& f, std::string& field, size_t room) {
        // The whole room is consumed whatever the text's length, which keeps every later field at
        // a fixed offset. With a room of 10, a length byte of 3 takes 11 bytes and uses 3
        // characters; a length byte of 12 is refused, since its text would run into the next
        // field.
        const uint8_t* p = Take(room + 1);
        if (!p) return;
        if (p[0] <= room) field.assign(reinterpret_cast<const char*>(p + 1), p[0]);
        else Reject(f, room + 1, "of " + std::to_string(p[0]) + " bytes, room for " + std::to_string(room));
    }

private:
    const uint8_t* Take(size_t n) {
        // The offset never passes the size, so the subtraction cannot wrap below zero. Testing cut
        // first matters: after a 10-byte field fails with 4 bytes left, a 2-byte field would
        // otherwise fit and take bytes that belong to the failed one.
        if (cut || bytes.size() - offset < n) {
            cut = true;
            return nullptr;
        }
        const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data()) + offset;
        offset += n;
        return p;
    }
    // The field just taken, of size bytes, is not used.
    void Reject(const TField& f, size_t size, std::string value) {
        // Take has already moved past the field, so its start is the offset less its size: a
        // refused baud choice is noted with the offset at 29 and gives 29 - 2 = 27. The bytes are
        // copied because the record outlives the file's buffer.
        TUnusedValue u;
        u.Key = f.Key;
        u.Name = f.Name;
        u.Value = std::move(value);
        u.Group = f.Group;
        u.Offset = offset - size;
        u.Stored = std::string(bytes.substr(u.Offset, size));
        Unused.push_back(std::move(u));
    }
    template <class Allowed> void WordIf(const TField& f, uint16_t& field, Allowed allowed) {
        const uint8_t* p = Take(2);
        if (!p) return;
        // Words are stored low byte first whatever the host's own order: 80 25 is 0x2580, or 9600.
        const uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
        if (allowed(v)) field = v;
        else Reject(f, 2, std::to_string(v));
    }

    std::string_view bytes;
    size_t offset;
    bool cut = false;
};

// Collects the file's bytes in memory. It checks no ranges, so a number the reader would refuse is
// written as it stands.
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
        // The fallback must itself fit the room, as its length is not checked again and the
        // padding count below would wrap. The room must also stay within 255 for the length byte
        // to hold it.
        const std::string& s = text.size() <= room ? text : fallback;
        Byte(static_cast<uint8_t>(s.size()));
        out += s;
        out.append(room - s.size(), '\0');
    }
    void Bytes(const uint8_t* p, size_t n) { out.append(reinterpret_cast<const char*>(p), n); }
    std::string out;
};

}  // namespace

bool BeginsLikeConfigFile(std::string_view bytes) {
    // The stored header starts with its length, 20, so the comparison covers 21 bytes. An empty
    // input compares nothing and agrees, which makes DecodeConfig report it as cut rather than as
    // a wrong header.
    std::string header(1, static_cast<char>(ConfigHeader.size()));
    header += ConfigHeader;
    const size_t n = std::min(bytes.size(), header.size());
    return bytes.substr(0, n) == std::string_view(header).substr(0, n);
}

namespace {

void ReadPrecisionPair(TFieldReader& r, const TField& widthField, uint16_t& width, const TField& decimalsField,
                       uint16_t& decimals) {
    // Each of the two is judged alone: a refused width keeps its old value while the decimals
    // after it are still read.
    r.InRange(widthField, width, WidthMin, WidthMax);
    r.InRange(decimalsField, decimals, 0, DecimalsMax);
}

// Offsets 27 to 295: the groups every version has.
void ReadBaseGroups(TFieldReader& r, TSettings& s) {
    TCommChoices& c = s.Comm.Choices;
    // The communication dialog's designed buttons; rates beyond them are
    // chosen in the companion file.
    r.Index({"BaudChoice", "baud choice", rgComm}, c.BaudChoice, 4);
    r.Index({"ParityChoice", "parity choice", rgComm}, c.ParityChoice, 3);
    r.Index({"PortChoice", "port choice", rgComm}, c.PortChoice, 4);
    r.Index({"DataBitsChoice", "data bits choice", rgComm}, c.DataBitsChoice, 2);
    r.Index({"StopBitsChoice", "stop bits choice", rgComm}, c.StopBitsChoice, 2);
    r.Index({"FormatChoice", "format choice", rgDataFormat}, s.FormatChoice, 5);
    r.Index({"CoordTypeChoice", "coordinate type choice", rgDataFormat}, s.CoordTypeChoice, 2);
    static const TField knownPoints[8] = {
        {"X1", "known point 1 X", rgDataFormat}, {"Y1", "known point 1 Y", rgDataFormat},
        {"X2", "known point 2 X", rgDataFormat}, {"Y2", "known point 2 Y", rgDataFormat},
        {"X3", "known point 3 X", rgDataFormat}, {"Y3", "known point 3 Y", rgDataFormat},
        {"X4", "known point 4 X", rgDataFormat}, {"Y4", "known point 4 Y", rgDataFormat},
    };
    // Point i takes names 2i and 2i + 1, so the third point, i = 2, uses entries 4 and 5, "X3" and
    // "Y3". The table must have two entries for every known point.
    for (size_t i = 0; i < s.KnownPoints.size(); ++i) {
        r.String(knownPoints[2 * i], s.KnownPoints[i].X, KnownPointTextMax);
        r.String(knownPoints[2 * i + 1], s.KnownPoints[i].Y, KnownPointTextMax);
    }
    r.Extended({"CosA", "axis cosine", rgCalibration}, s.Calib.CosA);
    r.Extended({"SinA", "axis sine", rgCalibration}, s.Calib.SinA);
    r.Signed(s.Ascii.ButtonPos);
    r.Signed(s.Ascii.Start[0]);
    r.Signed(s.Ascii.Start[1]);
    r.Signed(s.Ascii.Length[0]);
    r.Signed(s.Ascii.Length[1]);
    r.Boolean({"NorthUnset", "north unset", rgNorth}, s.North.Unset);
    r.Boolean({"LonLat", "lon-lat", rgCalibration}, s.Calib.LonLat);
    r.Extended({"NorthAngle", "north angle", rgNorth}, s.North.Angle);
    ReadPrecisionPair(r, {"Width", "output width", rgPrecision}, s.Precision.Width,
                      {"Decimals", "output decimals", rgPrecision}, s.Precision.Decimals);
    r.Extended({"LastRawX", "last raw X", rgCalibration}, s.LastRawX);
    r.Extended({"LastRawY", "last raw Y", rgCalibration}, s.LastRawY);
    static const TField matrix[3][3] = {
        {{"M00", "matrix row 1 column 1", rgCalibration},
         {"M01", "matrix row 1 column 2", rgCalibration},
         {"M02", "matrix row 1 column 3", rgCalibration}},
        {{"M10", "matrix row 2 column 1", rgCalibration},
         {"M11", "matrix row 2 column 2", rgCalibration},
         {"M12", "matrix row 2 column 3", rgCalibration}},
        {{"M20", "matrix row 3 column 1", rgCalibration},
         {"M21", "matrix row 3 column 2", rgCalibration},
         {"M22", "matrix row 3 column 3", rgCalibration}},
    };
    // The elements are stored row by row, and EncodeConfig walks the matrix the same way; swapping
    // the loops on one side would transpose it.
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j) r.Extended(matrix[i][j], s.Calib.Matrix[i][j]);
    r.AnyByte(s.Format);
    r.Byte({"Port", "port", rgComm}, s.Comm.Port, 3);
    r.Word({"Baud", "baud rate", rgComm}, s.Comm.Baud, IsStandardBaudRate);
    r.Char({"Parity", "parity", rgComm}, s.Comm.Parity, IsUsableParity);
    r.InRange({"DataBits", "data bits", rgComm}, s.Comm.DataBits, 5, 8);
    r.InRange({"StopBits", "stop bits", rgComm}, s.Comm.StopBits, 1, 2);
    r.Index({"PrinterPort", "printer port", rgPrinter}, s.PrinterPort, 4);
}

// Offsets 296 to 340, from version 2.02 on.
void ReadAxisGroup(TFieldReader& r, TSettings& s) {
    r.AnyByte(s.Calib.Kind);
    r.Extended({"ScaleX", "axis scale X", rgCalibration}, s.Calib.ScaleX);
    r.Extended({"ScaleY", "axis scale Y", rgCalibration}, s.Calib.ScaleY);
    r.Extended({"OffsetX", "axis offset X", rgCalibration}, s.Calib.OffsetX);
    r.Extended({"OffsetY", "axis offset Y", rgCalibration}, s.Calib.OffsetY);
    ReadPrecisionPair(r, {"Width2", "second output width", rgPrecision}, s.Precision.Width2,
                      {"Decimals2", "second output decimals", rgPrecision}, s.Precision.Decimals2);
}

// Must run after the base groups: it replaces the cosine and sine just read from the file, and
// copies the first precision pair, so a file with width 8 gets 8 for the second width too.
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
    r.Index({"PaperSize", "HPGL paper size", rgHpgl}, h.PaperSize, 10);
    r.String({"MinX", "HPGL minimum X", rgHpgl}, h.MinX, HpglTextMax);
    r.String({"MinY", "HPGL minimum Y", rgHpgl}, h.MinY, HpglTextMax);
    r.String({"MaxX", "HPGL maximum X", rgHpgl}, h.MaxX, HpglTextMax);
    r.String({"MaxY", "HPGL maximum Y", rgHpgl}, h.MaxY, HpglTextMax);
    r.Index({"DeleteClose", "HPGL delete choice", rgHpgl}, h.DeleteClose, 2);
    r.String({"Tolerance", "HPGL tolerance", rgHpgl}, h.Tolerance, HpglTextMax);
    r.Index({"Rotate", "HPGL rotation", rgHpgl}, h.Rotate, 2);
    r.String({"Scale", "HPGL scale", rgHpgl}, h.Scale, HpglTextMax);
    r.String({"OutputFile", "HPGL output file", rgHpgl}, h.OutputFile, FileNameMax);
}

// The values the reading did not use, each with the bytes a save of the
// setting in use gives, so that a save writes the stored bytes only while
// the setting is unchanged.
void KeepUnused(TSettings& s, std::vector<TUnusedValue> unused) {
    // Unused must be empty here, or EncodeConfig could put stored bytes back into the text that is
    // meant to show only the settings in use.
    s.Unused.clear();
    const std::string inUse = EncodeConfig(s);
    // Offsets noted in the file fit the encoded text because fields have fixed sizes and an older
    // layout is the beginning of the newest one.
    for (TUnusedValue& u : unused) u.InUse = inUse.substr(u.Offset, u.Stored.size());
    s.Unused = std::move(unused);
}

}  // namespace

TConfigDecode DecodeConfig(std::string_view bytes, TSettings& s) {
    constexpr size_t headerSize = ConfigHeader.size() + 1;
    if (!BeginsLikeConfigFile(bytes)) return TConfigDecode::WrongHeader;
    if (bytes.size() < headerSize) return TConfigDecode::Cut;
    // The version must be there in full before its six bytes are copied; no setting has been
    // touched up to this point.
    if (bytes.size() < headerSize + ProgramVersionBytes.size()) return TConfigDecode::Cut;
    TReal48Bytes versionBytes;
    std::copy_n(bytes.begin() + headerSize, versionBytes.size(), versionBytes.begin());
    const long double version = DecodeReal48(versionBytes);

    // What was not used belongs to this file only; a file cut short is no
    // setup, whose values a save could write back.
    s.Unused.clear();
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
        // Without this, an older file would leave the HPGL values of the setup loaded before it in
        // force.
        s.Hpgl = THpglParams{};
    }
    // Comes last so that the bytes recorded as in use include the defaults supplied for groups the
    // file lacks.
    KeepUnused(s, std::move(r.Unused));
    return TConfigDecode::Complete;
}

// Uses the same limit as the output file's field in EncodeConfig, so false means the name would be
// replaced by the default; SaveConfig asks first in order to warn the user.
bool HpglFileNameFits(const TSettings& s) { return s.Hpgl.OutputFile.size() <= FileNameMax; }

// The settings are written first and the refused values laid over them at the end. If the file
// held 7 stop bits while 1 stayed in use, the field encodes as 01 00, matches the recorded bytes,
// and becomes 07 00 again. Once the user picks 2 it encodes as 02 00, no longer matches, and the
// user's choice stands.
std::string EncodeConfig(const TSettings& s) {
    const TSettings defaults;
    TFieldWriter w;
    w.Byte(static_cast<uint8_t>(ConfigHeader.size()));
    w.Bytes(reinterpret_cast<const uint8_t*>(ConfigHeader.data()), ConfigHeader.size());
    // The current version and all groups are written whatever version was loaded, so saving the
    // setup of a 296-byte file gives one of 493 bytes.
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
    // A stored value the program could not use goes back as it was, while
    // its setting is the one it left in use.
    for (const TUnusedValue& u : s.Unused)
        if (u.Offset + u.Stored.size() <= w.out.size() && w.out.compare(u.Offset, u.InUse.size(), u.InUse) == 0 &&
            u.InUse.size() == u.Stored.size())
            w.out.replace(u.Offset, u.Stored.size(), u.Stored);
    return w.out;
}
