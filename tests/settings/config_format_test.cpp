/*
 * Checks EncodeConfig and DecodeConfig byte by byte against the 493-byte configuration file,
 * including older versions, cut files, foreign files and stored values outside their limits. The
 * typical decode test takes the bytes of SiteFile(), patches or shortens them, decodes them into a
 * TSettings and compares the result with SiteSettings(), the same settings as a record. Fields()
 * ties the two together: it gives each field's offset and a reader, so that a failure names the
 * field. Refused values are followed through a save as well, which has to reproduce the bytes they
 * came from. One test uses the global Settings and restores it at its end.
 */
#include "settings/config_format.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

#include "config_fixtures.h"

namespace {

// The hexadecimal form shows each bit of the mantissa, so two numbers give the same text only if
// they are equal to the last bit. A decimal form with few digits would hide a loss of precision in
// a load or save.
std::string Show(long double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%La", v);
    return buf;
}
std::string Show(const std::string& s) { return '"' + s + '"'; }
std::string Show(bool b) { return b ? "true" : "false"; }
std::string Show(char c) { return std::string(1, c); }
// Takes the integer and enum members, which have no overload of their own. A byte-sized unsigned
// member is therefore shown as a number, 7 and not a control character, while a plain char goes to
// the overload above and is shown as its letter.
template <class T> std::string Show(T v) { return std::to_string(static_cast<long>(v)); }

// Every field of the file with its offset and size, as the layout gives
// them, and a way to read it from the settings.
struct Field {
    // Also the key by which the value tables below find their field, and the text expected in the
    // Key of an unused value. A rename here has to be made in those tables too.
    const char* name;
    size_t offset;
    size_t size;
    // Returns text and not the value itself, so that fields of different types can share one table
    // and one comparison.
    std::function<std::string(const TSettings&)> value;
};

// The lambda captures nothing, so expr has to be written in terms of its parameter s. The type of
// expr picks the Show overload at compile time.
#define FIELD(name, offset, size, expr) \
    Field { \
        name, offset, size, [](const TSettings& s) { return Show(expr); } \
    }

// The entries stand in file order, which the layout test relies on. Sizes tell the storage: 2 for
// a word, 10 for an extended number, 11 for a string of up to 10 characters behind its length
// byte, and 80 for the output file name, a length byte and 79 characters. The table is built once,
// on the first call.
const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = {
        FIELD("BaudChoice", 27, 2, s.Comm.Choices.BaudChoice),
        FIELD("ParityChoice", 29, 2, s.Comm.Choices.ParityChoice),
        FIELD("PortChoice", 31, 2, s.Comm.Choices.PortChoice),
        FIELD("DataBitsChoice", 33, 2, s.Comm.Choices.DataBitsChoice),
        FIELD("StopBitsChoice", 35, 2, s.Comm.Choices.StopBitsChoice),
        FIELD("FormatChoice", 37, 2, s.FormatChoice),
        FIELD("CoordTypeChoice", 39, 2, s.CoordTypeChoice),
        FIELD("X1", 41, 11, s.KnownPoints[0].X),
        FIELD("Y1", 52, 11, s.KnownPoints[0].Y),
        FIELD("X2", 63, 11, s.KnownPoints[1].X),
        FIELD("Y2", 74, 11, s.KnownPoints[1].Y),
        FIELD("X3", 85, 11, s.KnownPoints[2].X),
        FIELD("Y3", 96, 11, s.KnownPoints[2].Y),
        FIELD("X4", 107, 11, s.KnownPoints[3].X),
        FIELD("Y4", 118, 11, s.KnownPoints[3].Y),
        FIELD("CosA", 129, 10, s.Calib.CosA),
        FIELD("SinA", 139, 10, s.Calib.SinA),
        FIELD("ButtonPos", 149, 2, s.Ascii.ButtonPos),
        FIELD("StartX", 151, 2, s.Ascii.Start[0]),
        FIELD("StartY", 153, 2, s.Ascii.Start[1]),
        FIELD("LengthX", 155, 2, s.Ascii.Length[0]),
        FIELD("LengthY", 157, 2, s.Ascii.Length[1]),
        FIELD("NorthUnset", 159, 1, s.North.Unset),
        FIELD("LonLat", 160, 1, s.Calib.LonLat),
        FIELD("NorthAngle", 161, 10, s.North.Angle),
        FIELD("Width", 171, 2, s.Precision.Width),
        FIELD("Decimals", 173, 2, s.Precision.Decimals),
        FIELD("LastRawX", 175, 10, s.LastRawX),
        FIELD("LastRawY", 185, 10, s.LastRawY),
        FIELD("M00", 195, 10, s.Calib.Matrix[0][0]),
        FIELD("M01", 205, 10, s.Calib.Matrix[0][1]),
        FIELD("M02", 215, 10, s.Calib.Matrix[0][2]),
        FIELD("M10", 225, 10, s.Calib.Matrix[1][0]),
        FIELD("M11", 235, 10, s.Calib.Matrix[1][1]),
        FIELD("M12", 245, 10, s.Calib.Matrix[1][2]),
        FIELD("M20", 255, 10, s.Calib.Matrix[2][0]),
        FIELD("M21", 265, 10, s.Calib.Matrix[2][1]),
        FIELD("M22", 275, 10, s.Calib.Matrix[2][2]),
        FIELD("Format", 285, 1, s.Format),
        FIELD("Port", 286, 1, s.Comm.Port),
        FIELD("Baud", 287, 2, s.Comm.Baud),
        FIELD("Parity", 289, 1, s.Comm.Parity),
        FIELD("DataBits", 290, 2, s.Comm.DataBits),
        FIELD("StopBits", 292, 2, s.Comm.StopBits),
        FIELD("PrinterPort", 294, 2, s.PrinterPort),
        FIELD("Kind", 296, 1, s.Calib.Kind),
        FIELD("ScaleX", 297, 10, s.Calib.ScaleX),
        FIELD("ScaleY", 307, 10, s.Calib.ScaleY),
        FIELD("OffsetX", 317, 10, s.Calib.OffsetX),
        FIELD("OffsetY", 327, 10, s.Calib.OffsetY),
        FIELD("Width2", 337, 2, s.Precision.Width2),
        FIELD("Decimals2", 339, 2, s.Precision.Decimals2),
        FIELD("PaperSize", 341, 2, s.Hpgl.PaperSize),
        FIELD("MinX", 343, 11, s.Hpgl.MinX),
        FIELD("MinY", 354, 11, s.Hpgl.MinY),
        FIELD("MaxX", 365, 11, s.Hpgl.MaxX),
        FIELD("MaxY", 376, 11, s.Hpgl.MaxY),
        FIELD("DeleteClose", 387, 2, s.Hpgl.DeleteClose),
        FIELD("Tolerance", 389, 11, s.Hpgl.Tolerance),
        FIELD("Rotate", 400, 2, s.Hpgl.Rotate),
        FIELD("Scale", 402, 11, s.Hpgl.Scale),
        FIELD("OutputFile", 413, 80, s.Hpgl.OutputFile),
    };
    return fields;
}

// Every field that differs between two records, named.
std::string Differences(const TSettings& a, const TSettings& b) {
    // Stays empty when the fields agree, so tests compare the result with "" and a failure prints
    // one line for each field that differs.
    std::string d;
    for (const Field& f : Fields())
        if (f.value(a) != f.value(b)) d += std::string(f.name) + ": " + f.value(a) + " vs " + f.value(b) + "\n";
    return d;
}

std::string Hex(std::string_view bytes) {
    std::string s;
    // Room for two digits, the space and the terminating zero.
    char buf[4];
    for (char c : bytes) {
        // Without the cast a char above 7F could be negative, be widened to an int with its sign
        // and come out as FFFFFF82 instead of 82, cut to fit the buffer.
        std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(c));
        s += buf;
    }
    return s;
}

}  // namespace

TEST(ConfigLayout, TheFieldTableCoversTheFileWithoutGaps) {
    // The first 27 bytes are the header and version. Each field has to start where the one before
    // ended, which rules out overlaps as well as gaps; the last one, at 413 with 80 bytes, ends at
    // 493, the size of the whole file.
    size_t next = 27;
    for (const Field& f : Fields()) {
        EXPECT_EQ(f.offset, next) << f.name;
        next = f.offset + f.size;
    }
    EXPECT_EQ(next, 493u);
}

TEST(ConfigEncode, ADefaultSaveIs493BytesWithTheHeaderAndVersion206) {
    const std::string bytes = EncodeConfig(TSettings{});
    ASSERT_EQ(bytes.size(), 493u);
    // The 27 bytes are a length byte of 20 (hex 14), the 20 characters of the header text with a
    // space at both ends, and six bytes of version.
    EXPECT_EQ(Hex(bytes.substr(0, 27)),
              "14 20 56 4F 52 4E 45 4C 20 43 4F 4E 46 49 47 20 46 49 4C 45 20 82 71 3D 0A D7 03 ");
    EXPECT_EQ(Hex(bytes), Hex(DefaultFile()));
}

// Comparing the whole file, and not field by field, also catches a byte written outside the field
// it belongs to.
TEST(ConfigEncode, EveryFieldGoesToItsOffset) { EXPECT_EQ(Hex(EncodeConfig(SiteSettings())), Hex(SiteFile())); }

TEST(ConfigDecode, TheCurrentLayoutGivesBackEveryField) {
    TSettings s;
    ASSERT_EQ(DecodeConfig(SiteFile(), s), TConfigDecode::Complete);
    // Comes before the comparison of whole records because it names the field at fault, where
    // operator== can only say that something differs.
    EXPECT_EQ(Differences(s, SiteSettings()), "");
    EXPECT_TRUE(s == SiteSettings());
}

TEST(ConfigDecode, ALoadOfASaveGivesBackWhatWasSaved) {
    TSettings saved = SiteSettings();
    // These values sit at the edges of what a load takes as it stands: a kind and a format without
    // a named constant, a file name that fills its 79 characters, and an empty string, which must
    // not be replaced by a default.
    saved.Calib.Kind = static_cast<TCalibrationKind>(200);
    saved.Format = static_cast<TDataFormat>(9);
    saved.Hpgl.OutputFile = std::string(79, 'n');
    saved.KnownPoints[2].Y = "";
    TSettings s;
    ASSERT_EQ(DecodeConfig(EncodeConfig(saved), s), TConfigDecode::Complete);
    EXPECT_EQ(Differences(s, saved), "");
}

TEST(ConfigDecode, AFileOf201GetsTheDefaultsOfTheLaterGroups) {
    // Before the load none of the later groups holds its defaults.
    TSettings s = SiteSettings();
    // The members are Width, Decimals, Width2 and Decimals2. The file holds the first two, so 8
    // and 3 must give way to the site's values; the last two lie beyond its 296 bytes, so 4 and 1
    // must give way to the defaults 12 and 6.
    s.Precision = {8, 3, 4, 1};
    // The site file as 2.01 wrote it: the same bytes up to offset 295.
    ASSERT_EQ(DecodeConfig(SiteFile(Version201, 296), s), TConfigDecode::Complete);
    TSettings expected = SiteSettings();
    // CosA and SinA lie at 129 and 139, inside the 296 bytes, yet a file this old has to leave
    // them at 1 and 0 whatever it stores there.
    expected.Calib.CosA = 1;
    expected.Calib.SinA = 0;
    expected.Calib.Kind = ckProjective;
    expected.Calib.ScaleX = 1;
    expected.Calib.ScaleY = 1;
    expected.Calib.OffsetX = 0;
    expected.Calib.OffsetY = 0;
    expected.Precision.Width2 = 12;
    expected.Precision.Decimals2 = 6;
    expected.Hpgl = {0, "10000.0", "50000.0", "10000.0", "50000.0", 0, "0.5", 0, "1.0", "HGPLFILE"};
    EXPECT_EQ(Differences(s, expected), "");
}

TEST(ConfigDecode, FilesOf202And203ReadTheAxisGroupAndGetTheHpglDefaults) {
    for (const char* version : {Version202, Version203}) {
        TSettings s = SiteSettings();
        // Sets fields of the axis group to values unlike the site's, so that the test passes only
        // if the load really reads them. The group ends with Decimals2 at 339, hence the 341
        // bytes.
        s.Calib.Kind = ckProjective;
        s.Calib.ScaleX = 3;
        s.Precision.Width2 = 4;
        ASSERT_EQ(DecodeConfig(SiteFile(version, 341), s), TConfigDecode::Complete) << version;
        TSettings expected = SiteSettings();
        expected.Hpgl = {0, "10000.0", "50000.0", "10000.0", "50000.0", 0, "0.5", 0, "1.0", "HGPLFILE"};
        EXPECT_EQ(Differences(s, expected), "") << version;
    }
}

TEST(ConfigDecode, AVersionJustBelowALayoutChangeReadsTheOlderLayout) {
    // The layout follows from comparing the stored version with a threshold, not from matching
    // known versions: a value just under 2.02 reads 296 bytes and takes defaults for the axis
    // group, and one just under 2.04 reads 341 bytes and takes defaults for the HPGL group.
    TSettings s;
    ASSERT_EQ(DecodeConfig(SiteFile(VersionBelow202, 296), s), TConfigDecode::Complete);
    EXPECT_EQ(s.Calib.Kind, ckProjective);
    EXPECT_EQ(s.Precision.Width2, 12);
    // A fresh record, so that nothing left by the first load can pass for a result of the second.
    s = TSettings{};
    ASSERT_EQ(DecodeConfig(SiteFile(VersionBelow204, 341), s), TConfigDecode::Complete);
    EXPECT_EQ(s.Calib.Kind, ckAxis);
    EXPECT_EQ(s.Hpgl.OutputFile, "HGPLFILE");
}

TEST(ConfigDecode, PrecisionsAtTheDialogsLimitsAreTaken) {
    std::string bytes = SiteFile();
    TFileBytes low, high;
    low.Word(1).Word(10);   // Width, Decimals
    high.Word(12).Word(0);  // Width2, Decimals2
    // Width and Decimals are neighbours, two bytes each, so one replacement of four bytes at 171
    // sets both; the same holds for Width2 and Decimals2 at 337.
    bytes.replace(171, 4, low.bytes);
    bytes.replace(337, 4, high.bytes);
    TSettings s;
    ASSERT_EQ(DecodeConfig(bytes, s), TConfigDecode::Complete);
    EXPECT_EQ(s.Precision, (TOutputPrecision{1, 10, 12, 0}));
}

TEST(ConfigDecode, AFileOf204WithoutItsHpglGroupIsCutAndKeepsTheOldParameters) {
    TSettings s;
    s.Hpgl.Scale = "7.0";
    // The same 341 bytes are a complete file under version 2.03. Here the version promises a
    // further group, so the load reports a cut, keeps the groups it could read and leaves the HPGL
    // parameters as they were instead of giving them defaults.
    EXPECT_EQ(DecodeConfig(SiteFile(Version204, 341), s), TConfigDecode::Cut);
    EXPECT_EQ(s.Hpgl.Scale, "7.0");
    EXPECT_EQ(s.Calib.Kind, ckAxis);
}

TEST(ConfigDecode, AFileWhoseFirstByteIsNot20IsInvalidEvenWithTheRightText) {
    // The first byte is the length of the header text and counts as part of the header. 0x94 is 20
    // with its top bit set, so a comparison of only the low seven bits would let it through.
    for (uint8_t first : std::initializer_list<uint8_t>{0, 19, 21, 0x94}) {
        std::string bytes = SiteFile();
        bytes[0] = static_cast<char>(first);
        TSettings s;
        EXPECT_EQ(DecodeConfig(bytes, s), TConfigDecode::WrongHeader) << int(first);
        EXPECT_TRUE(s == TSettings{}) << "nothing changed";
    }
    std::string lower = SiteFile();
    lower[2] = 'v';
    TSettings s;
    EXPECT_EQ(DecodeConfig(lower, s), TConfigDecode::WrongHeader);
    // The right size does not make up for a wrong header.
    EXPECT_EQ(DecodeConfig(std::string(493, '\0'), s), TConfigDecode::WrongHeader);
}

// Too short for the whole header, but already unlike it: some other file
// chosen by mistake, not a configuration file cut short.
TEST(ConfigDecode, AShortFileUnlikeTheHeaderIsInvalidNotCut) {
    // The last text agrees with the header for 19 bytes and differs in the 20th, one byte before
    // the header text ends. A mismatch anywhere in what is present decides for WrongHeader; only a
    // pure beginning of the header counts as Cut.
    for (const char* bytes : {"data def\n", "\x13", "\x14 VORNEX", "\x14 VORNEL CONFIG FIL_"}) {
        TSettings s;
        EXPECT_EQ(DecodeConfig(bytes, s), TConfigDecode::WrongHeader) << bytes;
        EXPECT_TRUE(s == TSettings{}) << "nothing changed";
    }
    TSettings s;
    EXPECT_EQ(DecodeConfig("\x14 VORNEL CONF", s), TConfigDecode::Cut) << "the header's beginning";
}

TEST(ConfigDecode, ACutFileKeepsEveryWholeFieldAndNoHalfOne) {
    const std::string full = SiteFile();
    const TSettings site = SiteSettings();
    const TSettings previous;
    // Runs through each length from 0 to 492, including an empty file and cuts inside the header,
    // where no field is whole and the record must stay as it was.
    for (size_t n = 0; n < full.size(); ++n) {
        TSettings s = previous;
        ASSERT_EQ(DecodeConfig(full.substr(0, n), s), TConfigDecode::Cut) << n << " bytes";
        for (const Field& f : Fields()) {
            // BaudChoice takes bytes 27 and 28. With n = 28 only half of it is there (27 + 2 = 29
            // > 28) and the previous value must stay; from n = 29 on the site's value is expected.
            const bool whole = f.offset + f.size <= n;
            EXPECT_EQ(f.value(s), f.value(whole ? site : previous))
                << f.name << " in a file cut after " << n << " bytes";
        }
    }
}

namespace {

// A stored value the program could never have given its field.
struct BadValueCase {
    // Becomes part of the test's name, so it may hold only letters and digits and has to be unique
    // within the table.
    const char* name;
    size_t offset;
    const char* hex;  // written over the site file at offset
    const char* field;
};

// GoogleTest finds this function through the argument's type, so it must stay in the same
// namespace as the struct. Without it a failure would print the raw bytes of the pointers.
void PrintTo(const BadValueCase& c, std::ostream* os) { *os << c.name << " (" << c.hex << " at " << c.offset << ")"; }

// Words are stored low byte first: 39 30 is 0x3039, or 12345. That rate lies between 50 and 57600
// and is still refused, so the baud rate is checked against particular rates and not a range. In
// the extended numbers the last two bytes hold sign and exponent and the eighth has the explicit
// integer bit on top; 40 there, with an ordinary exponent, leaves that bit clear and makes the
// number an unnormal. For strings only the length byte is patched.
const BadValueCase badValueCases[] = {
    {"BaudChoice4", 27, "04 00", "BaudChoice"},
    {"ParityChoice3", 29, "03 00", "ParityChoice"},
    {"PortChoiceHuge", 31, "FF FF", "PortChoice"},
    {"DataBitsChoice2", 33, "02 00", "DataBitsChoice"},
    {"StopBitsChoice2", 35, "02 00", "StopBitsChoice"},
    {"FormatChoice5", 37, "05 00", "FormatChoice"},
    {"CoordTypeChoice2", 39, "02 00", "CoordTypeChoice"},
    {"KnownPointLength11", 41, "0B", "X1"},
    {"KnownPointLength255", 118, "FF", "Y4"},
    {"CosANaN", 129, "00 00 00 00 00 00 00 C0 FF 7F", "CosA"},
    {"SinAUnnormal", 139, "00 00 00 00 00 00 00 40 FF 3F", "SinA"},
    {"NorthUnset2", 159, "02", "NorthUnset"},
    {"LonLat255", 160, "FF", "LonLat"},
    {"NorthAngleInfinite", 161, "00 00 00 00 00 00 00 80 FF 7F", "NorthAngle"},
    {"Width0", 171, "00 00", "Width"},
    {"Width13", 171, "0D 00", "Width"},
    {"Decimals11", 173, "0B 00", "Decimals"},
    {"LastRawXMinusInfinite", 175, "00 00 00 00 00 00 00 80 FF FF", "LastRawX"},
    {"MatrixPseudoNaN", 235, "01 00 00 00 00 00 00 00 FF 7F", "M11"},
    {"Port4", 286, "04", "Port"},
    {"Baud0", 287, "00 00", "Baud"},
    {"Baud12345", 287, "39 30", "Baud"},
    {"Baud57601", 287, "01 E1", "Baud"},
    {"ParityX", 289, "58", "Parity"},
    {"ParityNul", 289, "00", "Parity"},
    {"DataBits4", 290, "04 00", "DataBits"},
    {"DataBits9", 290, "09 00", "DataBits"},
    {"StopBits3", 292, "03 00", "StopBits"},
    {"PrinterPort4", 294, "04 00", "PrinterPort"},
    {"ScaleXNaN", 297, "00 00 00 00 00 00 00 C0 FF FF", "ScaleX"},
    {"Width2Is13", 337, "0D 00", "Width2"},
    {"Decimals2Is11", 339, "0B 00", "Decimals2"},
    {"PaperSize10", 341, "0A 00", "PaperSize"},
    {"MinXLength11", 343, "0B", "MinX"},
    {"DeleteClose2", 387, "02 00", "DeleteClose"},
    {"Rotate2", 400, "02 00", "Rotate"},
    {"OutputFileLength80", 413, "50", "OutputFile"},
};

class BadValueTest : public ::testing::TestWithParam<BadValueCase> {};

}  // namespace

TEST_P(BadValueTest, IsNotTakenAndTheRestOfTheFileStillIs) {
    const BadValueCase& c = GetParam();
    TFileBytes patch;
    patch.Hex(c.hex);
    std::string bytes = SiteFile();
    // Replaces as many bytes as the patch has, so the file keeps its size and the later fields
    // their offsets.
    bytes.replace(c.offset, patch.bytes.size(), patch.bytes);
    TSettings s;
    ASSERT_EQ(DecodeConfig(bytes, s), TConfigDecode::Complete);
    TSettings expected = SiteSettings();
    for (const Field& f : Fields())
        if (std::string(f.name) == c.field)
            EXPECT_EQ(f.value(s), f.value(TSettings{})) << "the field keeps its previous value";
        else EXPECT_EQ(f.value(s), f.value(expected)) << f.name;
    // It is noted as not used, and a save writes the file's bytes back.
    ASSERT_EQ(s.Unused.size(), 1u);
    EXPECT_EQ(s.Unused[0].Key, c.field);
    EXPECT_FALSE(s.Unused[0].Name.empty());
    EXPECT_EQ(s.Unused[0].Offset, c.offset);
    // Covers the whole file, so the bytes behind a refused length byte have to survive as well.
    EXPECT_EQ(Hex(EncodeConfig(s)), Hex(bytes)) << "written back unchanged";
}

INSTANTIATE_TEST_SUITE_P(Values, BadValueTest, ::testing::ValuesIn(badValueCases),
                         [](const ::testing::TestParamInfo<BadValueCase>& testCase) { return testCase.param.name; });

// The limits of the checked fields from both sides: the highest value the
// program can use loads, and the first past it is not used; either way a
// save gives the file back byte for byte.
struct LimitCase {
    const char* name;
    size_t offset;
    const char* hex;  // written over the site file at offset
    // Has to be a name from Fields(), because the loaded value is checked only on the entry with
    // that name.
    const char* field;
    // The text that Show gives. For a refused value it is the default of a new TSettings, such as
    // 9600 for a baud rate of 57601.
    const char* loaded;  // the field's value after the load
    bool used;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name << " (" << c.hex << " at " << c.offset << ")"; }

class LimitTest : public ::testing::TestWithParam<LimitCase> {};

// Values stand in pairs around a limit. Data bits, stop bits and baud rate are bounded below too,
// so they have pairs at both ends, such as 5 and 4, then 8 and 9 for the data bits.
const LimitCase limitCases[] = {
    {"BaudChoice3", 27, "03 00", "BaudChoice", "3", true},
    {"BaudChoice4", 27, "04 00", "BaudChoice", "0", false},
    {"ParityChoice2", 29, "02 00", "ParityChoice", "2", true},
    {"ParityChoice3", 29, "03 00", "ParityChoice", "0", false},
    {"PortChoice3", 31, "03 00", "PortChoice", "3", true},
    {"PortChoice4", 31, "04 00", "PortChoice", "0", false},
    {"DataBitsChoice1", 33, "01 00", "DataBitsChoice", "1", true},
    {"DataBitsChoice2", 33, "02 00", "DataBitsChoice", "0", false},
    {"StopBitsChoice1", 35, "01 00", "StopBitsChoice", "1", true},
    {"StopBitsChoice2", 35, "02 00", "StopBitsChoice", "0", false},
    {"FormatChoice4", 37, "04 00", "FormatChoice", "4", true},
    {"FormatChoice5", 37, "05 00", "FormatChoice", "0", false},
    {"CoordTypeChoice1", 39, "01 00", "CoordTypeChoice", "1", true},
    {"CoordTypeChoice2", 39, "02 00", "CoordTypeChoice", "0", false},
    {"Port3", 286, "03", "Port", "3", true},
    {"Port4", 286, "04", "Port", "0", false},
    {"Baud50", 287, "32 00", "Baud", "50", true},
    {"Baud49", 287, "31 00", "Baud", "9600", false},
    {"Baud134", 287, "86 00", "Baud", "134", true},
    {"Baud1800", 287, "08 07", "Baud", "1800", true},
    {"Baud19200", 287, "00 4B", "Baud", "19200", true},
    {"Baud38400", 287, "00 96", "Baud", "38400", true},
    {"Baud57600", 287, "00 E1", "Baud", "57600", true},
    {"Baud57601", 287, "01 E1", "Baud", "9600", false},
    {"DataBits5", 290, "05 00", "DataBits", "5", true},
    {"DataBits4", 290, "04 00", "DataBits", "8", false},
    {"DataBits8", 290, "08 00", "DataBits", "8", true},
    {"DataBits9", 290, "09 00", "DataBits", "8", false},
    {"StopBits1", 292, "01 00", "StopBits", "1", true},
    {"StopBits0", 292, "00 00", "StopBits", "1", false},
    {"StopBits2", 292, "02 00", "StopBits", "2", true},
    {"StopBits3", 292, "03 00", "StopBits", "1", false},
    {"PrinterPort3", 294, "03 00", "PrinterPort", "3", true},
    {"PrinterPort4", 294, "04 00", "PrinterPort", "0", false},
    {"Width12", 171, "0C 00", "Width", "12", true},
    {"Width13", 171, "0D 00", "Width", "10", false},
    {"Decimals10", 173, "0A 00", "Decimals", "10", true},
    {"Decimals11", 173, "0B 00", "Decimals", "2", false},
    {"PaperSize9", 341, "09 00", "PaperSize", "9", true},
    {"PaperSize10", 341, "0A 00", "PaperSize", "0", false},
    {"Rotate1", 400, "01 00", "Rotate", "1", true},
    {"Rotate2", 400, "02 00", "Rotate", "0", false},
};

TEST_P(LimitTest, TheLastUsableValueLoadsAndTheFirstPastItIsKeptUnused) {
    const LimitCase& c = GetParam();
    TFileBytes patch;
    patch.Hex(c.hex);
    std::string bytes = SiteFile();
    bytes.replace(c.offset, patch.bytes.size(), patch.bytes);
    TSettings s;
    ASSERT_EQ(DecodeConfig(bytes, s), TConfigDecode::Complete);
    for (const Field& f : Fields())
        if (std::string(f.name) == c.field) {
            EXPECT_EQ(f.value(s), c.loaded);
        }
    EXPECT_EQ(s.Unused.size(), c.used ? 0u : 1u);
    // Holds for both kinds of case by different ways: a used value is written from its setting, a
    // refused one from what was noted in Unused.
    EXPECT_EQ(Hex(EncodeConfig(s)), Hex(bytes)) << "a save gives the file back";
}

INSTANTIATE_TEST_SUITE_P(BothSides, LimitTest, ::testing::ValuesIn(limitCases),
                         [](const ::testing::TestParamInfo<LimitCase>& testCase) { return testCase.param.name; });

TEST(ConfigDecode, EveryParityLetterTheDriverKnowsLoadsInEitherCase) {
    // Going through a std::string leaves out the terminating zero that a loop over the literal
    // itself would visit. The letter is kept in the case it was stored in, so the save matches the
    // file.
    for (char letter : std::string("NnEeOoMmSsIi")) {
        std::string bytes = SiteFile();
        bytes[289] = letter;
        TSettings s;
        ASSERT_EQ(DecodeConfig(bytes, s), TConfigDecode::Complete) << letter;
        EXPECT_EQ(s.Comm.Parity, letter);
        EXPECT_TRUE(s.Unused.empty()) << letter;
        EXPECT_EQ(EncodeConfig(s), bytes) << letter;
    }
    for (char letter : std::string("XxPpA\x7F")) {
        std::string bytes = SiteFile();
        bytes[289] = letter;
        TSettings s;
        ASSERT_EQ(DecodeConfig(bytes, s), TConfigDecode::Complete) << letter;
        EXPECT_EQ(s.Comm.Parity, 'N') << letter;
        EXPECT_EQ(s.Unused.size(), 1u) << letter;
        EXPECT_EQ(EncodeConfig(s), bytes) << letter;
    }
}

// The stored value goes back only while the setting is the one it left in
// use: a value the user sets, or a reset of its group, is written instead.
TEST(ConfigEncode, AnUnusedValueIsWrittenBackUntilItsSettingChanges) {
    std::string bytes = SiteFile();
    bytes.replace(287, 2, "\x39\x30");                  // 12345 baud
    // The length is given because the bytes contain a zero, at which a plain literal would end and
    // leave the file one byte short.
    bytes.replace(294, 2, std::string("\x07\x00", 2));  // printer port 7
    TSettings s;
    ASSERT_EQ(DecodeConfig(bytes, s), TConfigDecode::Complete);
    ASSERT_EQ(s.Unused.size(), 2u);
    EXPECT_EQ(s.Unused[0].Name, "baud rate");
    EXPECT_EQ(s.Unused[0].Value, "12345");
    EXPECT_EQ(s.Unused[1].Name, "printer port");
    EXPECT_EQ(s.Unused[1].Value, "7");

    TSettings changed = s;
    changed.Comm.Baud = 4800;
    std::string expected = bytes;
    // 4800 is 0x12C0, stored as C0 12. The setting no longer has the value the load left it with,
    // so it wins over the stored 12345.
    expected.replace(287, 2, "\xC0\x12");
    EXPECT_EQ(Hex(EncodeConfig(changed)), Hex(expected)) << "the baud rate set is written, the port kept";

    TSettings forgotten = s;
    ForgetUnused(forgotten, "PrinterPort");
    expected = bytes;
    // The setting itself is still the default 0. Only the note about the stored 7 is gone, so a
    // save now writes two zero bytes: choosing the default on purpose has to count as a change.
    expected.replace(294, 2, std::string(2, '\0'));
    EXPECT_EQ(Hex(EncodeConfig(forgotten)), Hex(expected)) << "the printer port chosen again is written";

    // ResetSettings works on the global record, so the test lends it the loaded settings and puts
    // the old ones back afterwards. The printer port is not in the communication group, and its 7
    // therefore outlives the reset.
    TSettings saved = Settings;
    Settings = s;
    ResetSettings(rgComm);
    EXPECT_EQ(Settings.Unused.size(), 1u) << "the communication group's value is forgotten";
    EXPECT_EQ(static_cast<uint8_t>(EncodeConfig(Settings)[287]), 0x80) << "9600 is 25 80";
    EXPECT_EQ(EncodeConfig(Settings)[294], 7);
    Settings = saved;
}

TEST(ConfigDecode, EveryPrefixOfAFileOf200Or201IsCut) {
    for (const char* version : {"82 00 00 00 00 00", Version201}) {
        const std::string full = SiteFile(version, ConfigSizeBefore202);
        TSettings s;
        ASSERT_EQ(DecodeConfig(full, s), TConfigDecode::Complete) << version;
        for (size_t n = 0; n < full.size(); ++n) {
            TSettings cut;
            EXPECT_EQ(DecodeConfig(full.substr(0, n), cut), TConfigDecode::Cut) << version << ", " << n << " bytes";
            // A field cut in half is missing, not refused, so nothing may be noted as unused.
            EXPECT_TRUE(cut.Unused.empty());
        }
    }
}

TEST(ConfigDecode, ValuesTheProgramKnowsHowToTreatAreTaken) {
    std::string bytes = SiteFile();
    bytes[296] = 7;  // a calibration kind that creates no digitizer object
    bytes[285] = 9;  // a record format no reader knows
    bytes[149] = 0;  // ASCII button position 0
    bytes[150] = 0;
    bytes[289] = 'O';  // parity in upper case
    TFileBytes denormal;
    // Mantissa 1, exponent 0 and the sign bit set give -2^-16445, the extended number nearest to
    // zero on the negative side. A load that went through double would turn it into zero.
    denormal.Hex("01 00 00 00 00 00 00 00 00 80");
    bytes.replace(185, 10, denormal.bytes);
    TSettings s;
    ASSERT_EQ(DecodeConfig(bytes, s), TConfigDecode::Complete);
    EXPECT_EQ(s.Calib.Kind, 7);
    EXPECT_EQ(s.Format, 9);
    EXPECT_EQ(s.Ascii.ButtonPos, 0);
    EXPECT_EQ(s.Comm.Parity, 'O');
    EXPECT_EQ(Show(s.LastRawY), Show(-std::ldexp(1.0L, -16445)));
}

TEST(ConfigEncode, AnHpglFileNameTooLongForItsRoomIsStoredAsTheDefaultNotCut) {
    TSettings s;
    // 16 + 70 + 9 makes 95 characters, against the 79 that the field can hold. The save then
    // stores the default name, since a name cut to fit would be a different path.
    s.Hpgl.OutputFile = "/home/geologist/" + std::string(70, 'p') + "/plot.hpg";
    EXPECT_FALSE(HpglFileNameFits(s));
    const std::string bytes = EncodeConfig(s);
    ASSERT_EQ(bytes.size(), 493u);
    TFileBytes expected;
    expected.Str("HGPLFILE", 79);
    EXPECT_EQ(Hex(bytes.substr(413)), Hex(expected.bytes));
    EXPECT_EQ(s.Hpgl.OutputFile.size(), 95u) << "the record keeps the whole name";

    // 79 is the longest name that fits: with its length byte it fills the 80 bytes from 413 to the
    // end of the file.
    s.Hpgl.OutputFile = std::string(79, 'q');
    EXPECT_TRUE(HpglFileNameFits(s));
    EXPECT_EQ(EncodeConfig(s).substr(413), char(79) + std::string(79, 'q'));
}
