/*
 * Drives the setup dialogs with scripted keys and checks what they draw, which settings their hot
 * letters change and where they stand on screens of different heights. The three parameterized
 * suites share one pattern: a case struct holds a command, some keys and the expected result, the
 * test body queues them in the fixture's driver, and Run plays the script. Screen text has to be
 * read by a callback inside the script, while the dialog is still open; the checks come after Run
 * has returned. The settings are read from the global Settings once the program has ended.
 */
#include <ostream>
#include <vector>
#include "setup_fixture.h"
#include "toolkit/event.h"

namespace {
// Where a picture stands on the 80 x 25 screen.
struct TArea {
    // Column and row of the top left cell, counted from 0, then the size in cells with the frame
    // included. The printer note at row 17 with height 5 ends on row 21, which leaves rows 22 and
    // 23 free above the status line in row 24.
    int x, y, w, h;
};

struct PictureCase {
    // Ends the name of the generated test, so it has to be unique within the suite and made of
    // letters, digits and underscores only; GoogleTest refuses other names.
    const char* name;
    uint16_t command;
    // Empty when the command itself opens the dialog to be checked. AsciiFormat needs Enter here:
    // it accepts Data Format with ASCII chosen, and that brings up the layout dialog whose picture
    // is compared.
    std::vector<uint16_t> keysBefore;  // the keys that lead to the dialog once it is open
    TArea dialog;
    // One text line for each screen row, joined by newlines with none after the last, in the form
    // Region returns. The area and the picture have to change together: a dialog one row taller
    // needs one more line here and a height one larger above.
    const char* dialogPicture;
    TArea note;
    const char* notePicture;
};

// GoogleTest finds this overload through the namespace of PictureCase and uses it to describe the
// parameter in its output; without it the struct would be dumped as raw bytes. The pictures are
// left out because a failed comparison prints them anyway. std::hex stays set on the stream, so
// std::dec has to follow the command or the positions would come out in hexadecimal.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name << ": command 0x" << std::hex << c.command << std::dec << ", dialog at (" << c.dialog.x << ", "
        << c.dialog.y << ") " << c.dialog.w << " x " << c.dialog.h << ", note at (" << c.note.x << ", " << c.note.y
        << ") " << c.note.w << " x " << c.note.h;
}

// SetupTest brings the application and the driver, WithParamInterface brings GetParam. GoogleTest
// builds a new fixture object for each case, so no case inherits the script or the application
// object of the one before.
class SetupDialogPictureTest : public SetupTest, public ::testing::WithParamInterface<PictureCase> {};
}

// Each dialog and its note as the user sees them on a 25-row screen: the
// frame, the title, every control in its cell, the Ok and Cancel buttons;
// the note two desktop rows above the status line.
TEST_P(SetupDialogPictureTest, TheDialogAndItsNoteStandWhereTheyBelong) {
    const PictureCase& c = GetParam();
    // The callback below captures these by reference and runs only during Run, so they have to
    // live until Run has returned. Left empty by a script that never gets to the callback, they
    // match no picture.
    std::string dialog, note;
    // The fixture's constructor has already queued the Esc and Enter that dismiss the About box
    // and the note after it. The keys added from here on therefore reach the dialog and not those
    // two.
    Command(c.command);
    for (uint16_t k : c.keysBefore) driver.Key(k);
    driver
        .Then([&] {
            // Read in the middle of the script, after the keys that lead to the dialog and before
            // the Esc keys that close it. A read placed after Run would find neither the dialog
            // nor its note.
            dialog = Region(c.dialog.x, c.dialog.y, c.dialog.w, c.dialog.h);
            note = Region(c.note.x, c.note.y, c.note.w, c.note.h);
        })
        .Key(kbEsc)
        .Key(kbEsc);
    Run();
    // Compares text only, with no check of colours. A dialog that is drawn correctly but one cell
    // off fails as well, since the area is cut at fixed coordinates and every character shifts.
    EXPECT_EQ(dialog, c.dialogPicture);
    EXPECT_EQ(note, c.notePicture);
}

// Dialogs and notes are centred across the 80 columns, with a half column rounded down: the
// printer dialog is 30 wide and starts at (80 - 30) / 2 = 25, its note is 53 wide and starts at 27
// / 2 = 13. The notes all end on row 21, so a note with one more line of text starts one row
// higher, as the six-row Precision note does at row 16.
INSTANTIATE_TEST_SUITE_P(Dialogs, SetupDialogPictureTest,
                         ::testing::Values(PictureCase{"PrinterPort",
                                                       cmPrinterPort,
                                                       {},
                                                       {25, 4, 30, 11},
                                                       "╔═[■]═════ Printer ══════════╗\n"
                                                       "║                            ║\n"
                                                       "║        Parallel Port       ║\n"
                                                       "║          (•) LPT1          ║\n"
                                                       "║          ( ) LPT2          ║\n"
                                                       "║          ( ) LPT3          ║\n"
                                                       "║          ( ) LPT4          ║\n"
                                                       "║                            ║\n"
                                                       "║      Ok    ▄     Cancel  ▄ ║\n"
                                                       "║   ▀▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀▀ ║\n"
                                                       "╚════════════════════════════╝",
                                                       {13, 17, 53, 5},
                                                       "┌───────────────────────────────────────────────────┐\n"
                                                       "│                                                   │\n"
                                                       "│  Select which port your printer is connected to.  │\n"
                                                       "│                                                   │\n"
                                                       "└───────────────────────────────────────────────────┘"},
                                           PictureCase{"Precision",
                                                       cmPrecision,
                                                       {},
                                                       {24, 5, 32, 9},
                                                       "╔═[■]══ Output Precision ══════╗\n"
                                                       "║                              ║\n"
                                                       "║     Width:         10 ▐↓▌    ║\n"
                                                       "║                              ║\n"
                                                       "║     Precision:      2 ▐↓▌    ║\n"
                                                       "║                              ║\n"
                                                       "║       Ok    ▄     Cancel  ▄  ║\n"
                                                       "║    ▀▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀▀  ║\n"
                                                       "╚══════════════════════════════╝",
                                                       {17, 16, 46, 6},
                                                       "┌────────────────────────────────────────────┐\n"
                                                       "│                                            │\n"
                                                       "│  Set output data WIDTH (between 1 and 12)  │\n"
                                                       "│  and PRECISION (between 0 and WIDTH - 2).  │\n"
                                                       "│                                            │\n"
                                                       "└────────────────────────────────────────────┘"},
                                           PictureCase{"Communication",
                                                       cmCommSettings,
                                                       {},
                                                       {9, 2, 61, 14},
                                                       "╔═[■]════════════ Communication Parameters ═════════════════╗\n"
                                                       "║                                                           ║\n"
                                                       "║  Baud Rate         Parity       Port                      ║\n"
                                                       "║   (•) 9600          (•) NONE     (•) COM1    Device... ▄  ║\n"
                                                       "║   ( ) 4800          ( ) EVEN     ( ) COM2    ▀▀▀▀▀▀▀▀▀▀▀  ║\n"
                                                       "║   ( ) 2400          ( ) ODD      ( ) COM3                 ║\n"
                                                       "║   ( ) 1200                       ( ) COM4                 ║\n"
                                                       "║   ( ) 19200                                               ║\n"
                                                       "║   ( ) 38400         (•) 8 Data  Stop (•) 1                ║\n"
                                                       "║   ( ) 57600         ( ) 7 Bits  Bits ( ) 2                ║\n"
                                                       "║                                                           ║\n"
                                                       "║                     Ok    ▄     Cancel  ▄                 ║\n"
                                                       "║                  ▀▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀▀                 ║\n"
                                                       "╚═══════════════════════════════════════════════════════════╝",
                                                       {13, 17, 54, 5},
                                                       "┌────────────────────────────────────────────────────┐\n"
                                                       "│                                                    │\n"
                                                       "│  Set parameters to match those of your digitizer.  │\n"
                                                       "│                                                    │\n"
                                                       "└────────────────────────────────────────────────────┘"},
                                           PictureCase{"DataFormat",
                                                       cmDataFormat,
                                                       {},
                                                       {23, 4, 34, 12},
                                                       "╔═[■]═════ Data Format ══════════╗\n"
                                                       "║                                ║\n"
                                                       "║     (•) ASCII                  ║\n"
                                                       "║     ( ) Low Res Binary         ║\n"
                                                       "║     ( ) High Res Binary        ║\n"
                                                       "║     ( ) MM Format Binary       ║\n"
                                                       "║     ( ) UIOF Format Binary     ║\n"
                                                       "║     ( ) Input device (USB)     ║\n"
                                                       "║                                ║\n"
                                                       "║        Ok    ▄     Cancel  ▄   ║\n"
                                                       "║     ▀▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀▀   ║\n"
                                                       "╚════════════════════════════════╝",
                                                       {16, 17, 48, 5},
                                                       "┌──────────────────────────────────────────────┐\n"
                                                       "│                                              │\n"
                                                       "│  Indicate type of data digitizer will send.  │\n"
                                                       "│                                              │\n"
                                                       "└──────────────────────────────────────────────┘"},
                                           PictureCase{"AsciiFormat",
                                                       cmDataFormat,
                                                       {kbEnter},
                                                       {18, 2, 44, 13},
                                                       "╔═[■]════ ASCII Format Parameters ═════════╗\n"
                                                       "║                                          ║\n"
                                                       "║  Button Character Positon:        2 ▐↓▌  ║\n"
                                                       "║                                          ║\n"
                                                       "║  X Coordinate Start Positon:      3 ▐↓▌  ║\n"
                                                       "║  X Coordinate Length:             6 ▐↓▌  ║\n"
                                                       "║                                          ║\n"
                                                       "║  Y Coordinate Start Positon:      9 ▐↓▌  ║\n"
                                                       "║  Y Coordinate Length:             6 ▐↓▌  ║\n"
                                                       "║                                          ║\n"
                                                       "║             Ok    ▄     Cancel  ▄        ║\n"
                                                       "║          ▀▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀▀        ║\n"
                                                       "╚══════════════════════════════════════════╝",
                                                       {14, 17, 52, 5},
                                                       "┌──────────────────────────────────────────────────┐\n"
                                                       "│                                                  │\n"
                                                       "│  Format of line of ASCII output from digitizer.  │\n"
                                                       "│                                                  │\n"
                                                       "└──────────────────────────────────────────────────┘"}),
                         [](const ::testing::TestParamInfo<PictureCase>& testCase) {
                             // Replaces the default numbering of the cases, so a test can be
                             // picked by name and keeps that name when cases are added or moved.
                             return std::string(testCase.param.name);
                         });

namespace {
// The settings that the five dialogs edit, in a few words.
std::string Edited() {
    // A reference to the live global, not a copy: each call reports the settings as they are at
    // that moment, which lets the test call this once before the dialog and once after it.
    const TCommChoices& c = Settings.Comm.Choices;
    const TAsciiLayout& a = Settings.Ascii;
    // The expected strings of the cases depend on this exact order. The comm numbers are baud,
    // parity, port, data bits and stop bits, each the index of a radio item counted from 0; the
    // ascii numbers are the button position, then start and length for X, then the same for Y. The
    // starting text "ascii 2 3 6 9 6" thus means button at 2, X from 3 with length 6, Y from 9
    // with length 6.
    return "comm " + std::to_string(c.BaudChoice) + " " + std::to_string(c.ParityChoice) + " " +
        std::to_string(c.PortChoice) + " " + std::to_string(c.DataBitsChoice) + " " + std::to_string(c.StopBitsChoice) +
        ", format " + std::to_string(Settings.FormatChoice) + "/" + std::to_string(Settings.Format) + ", ascii " +
        std::to_string(a.ButtonPos) + " " + std::to_string(a.Start[0]) + " " + std::to_string(a.Length[0]) + " " +
        std::to_string(a.Start[1]) + " " + std::to_string(a.Length[1]) + ", printer " +
        std::to_string(Settings.PrinterPort) + ", precision " + std::to_string(Settings.Precision.Width) + "." +
        std::to_string(Settings.Precision.Decimals);
}

struct HotKeyCase {
    const char* name;
    uint16_t command;
    // Plain characters, Alt codes and key constants may be mixed, and F9 may stand among them. In
    // AsciiAfterUiofThenItsLayout the first F9 accepts Data Format with ASCII chosen and opens the
    // layout dialog, 7 replaces the button position 2, Enter moves on to the X start, 1 replaces
    // the 3 there, and the F9 of the test body accepts: 2 3 6 9 6 becomes 7 1 6 9 6.
    std::vector<uint16_t> keys;  // F9 after them accepts the dialog
    // The complete text Edited returns, including the groups the dialog does not touch, so a key
    // that also changed some other setting would fail the case.
    const char* edited;
};

void PrintTo(const HotKeyCase& c, std::ostream* os) {
    *os << c.name << ": command 0x" << std::hex << c.command << ", keys";
    // A uint16_t prints as a number and not as a character, so the key '2' appears as 0x32. The
    // std::hex set in the line above still holds for the whole loop.
    for (uint16_t k : c.keys) *os << " 0x" << k;
    *os << std::dec << " -> " << c.edited;
}

class SetupHotKeyTest : public SetupTest, public ::testing::WithParamInterface<HotKeyCase> {};

// The uint16_t return type lets the result stand in the braces of a key list, where a wider
// integer that is not a constant would be rejected as narrowing.
uint16_t AltKey(char c) { return GetAltCode(c); }
}

// The hot letters of the labels and the radio items, each reaching its own
// control or item in the order the design lists them; F9 then accepts.
TEST_P(SetupHotKeyTest, EachHotLetterReachesItsControlOrItem) {
    const HotKeyCase& c = GetParam();
    // The cases' expected strings differ from this text only in what their keys change, so the
    // test stops here if the settings do not start from it. A new default value has to be entered
    // here and in every case.
    ASSERT_EQ(Edited(), "comm 0 0 0 0 0, format 0/0, ascii 2 3 6 9 6, printer 0, precision 10.2");
    Command(c.command);
    // The keys go in as one unbroken sequence with nothing read in between, so only the final
    // state is checked: EvenThenNone ends at parity 0 after passing through 1.
    for (uint16_t k : c.keys) driver.Key(k);
    driver.Key(kbF9);
    Run();
    EXPECT_EQ(Edited(), c.edited);
}

// Two cases show how the keys act. In PortThenBaudByTheirLabels, Up on the first item wraps to the
// last: the port goes from 0 to 3, and four Ups among the seven baud rates go 0, 6, 5, 4, 3, which
// gives "comm 3 0 3 0 0". In PrecisionThenWidthByTheirLabels a typed digit replaces the field's
// old text, so 3 and 8 turn 10.2 into 8.3. In the communication dialog the digit 2 selects two
// stop bits, not 2400 baud or COM2.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, SetupHotKeyTest,
    ::testing::Values(
        HotKeyCase{
            "Lpt2", cmPrinterPort, {'2'}, "comm 0 0 0 0 0, format 0/0, ascii 2 3 6 9 6, printer 1, precision 10.2"},
        HotKeyCase{
            "Lpt4", cmPrinterPort, {'4'}, "comm 0 0 0 0 0, format 0/0, ascii 2 3 6 9 6, printer 3, precision 10.2"},
        HotKeyCase{"Lpt3ThenLpt1",
                   cmPrinterPort,
                   {'3', '1'},
                   "comm 0 0 0 0 0, format 0/0, ascii 2 3 6 9 6, printer 0, precision 10.2"},
        HotKeyCase{"PrecisionThenWidthByTheirLabels",
                   cmPrecision,
                   {AltKey('P'), '3', AltKey('W'), '8'},
                   "comm 0 0 0 0 0, format 0/0, ascii 2 3 6 9 6, printer 0, precision 8.3"},
        HotKeyCase{
            "Odd", cmCommSettings, {'d'}, "comm 0 2 0 0 0, format 0/0, ascii 2 3 6 9 6, printer 0, precision 10.2"},
        HotKeyCase{"EvenThenNone",
                   cmCommSettings,
                   {'e', 'n'},
                   "comm 0 0 0 0 0, format 0/0, ascii 2 3 6 9 6, printer 0, precision 10.2"},
        HotKeyCase{"Even",
                   cmCommSettings,
                   {AltKey('E')},
                   "comm 0 1 0 0 0, format 0/0, ascii 2 3 6 9 6, printer 0, precision 10.2"},
        HotKeyCase{"SevenDataBitsTwoStopBits",
                   cmCommSettings,
                   {'7', '2'},
                   "comm 0 0 0 1 1, format 0/0, ascii 2 3 6 9 6, printer 0, precision 10.2"},
        HotKeyCase{"SevenThenEightAndTwoThenOne",
                   cmCommSettings,
                   {'7', '8', '2', '1'},
                   "comm 0 0 0 0 0, format 0/0, ascii 2 3 6 9 6, printer 0, precision 10.2"},
        HotKeyCase{"PortThenBaudByTheirLabels",
                   cmCommSettings,
                   {AltKey('P'), kbUp, AltKey('B'), kbUp, kbUp, kbUp, kbUp},
                   "comm 3 0 3 0 0, format 0/0, ascii 2 3 6 9 6, printer 0, precision 10.2"},
        HotKeyCase{
            "LowRes", cmDataFormat, {'l'}, "comm 0 0 0 0 0, format 1/1, ascii 2 3 6 9 6, printer 0, precision 10.2"},
        HotKeyCase{
            "HighRes", cmDataFormat, {'h'}, "comm 0 0 0 0 0, format 2/2, ascii 2 3 6 9 6, printer 0, precision 10.2"},
        HotKeyCase{
            "MmFormat", cmDataFormat, {'m'}, "comm 0 0 0 0 0, format 3/3, ascii 2 3 6 9 6, printer 0, precision 10.2"},
        HotKeyCase{"UiofFormat",
                   cmDataFormat,
                   {'u'},
                   "comm 0 0 0 0 0, format 4/4, ascii 2 3 6 9 6, printer 0, precision 10.2"},
        HotKeyCase{"AsciiAfterUiofThenItsLayout",
                   cmDataFormat,
                   {'u', 'a', kbF9, '7', kbEnter, '1'},
                   "comm 0 0 0 0 0, format 0/0, ascii 7 1 6 9 6, printer 0, precision 10.2"}),
    [](const ::testing::TestParamInfo<HotKeyCase>& testCase) { return std::string(testCase.param.name); });

namespace {
// The title's row stands for the top of the dialog, because the title is written into the upper
// frame line. The title has to be text that Find meets nowhere else first.
struct PlacementCase {
    const char* name;
    uint16_t command;
    std::vector<uint16_t> keysBefore;
    const char* title;
    int screenRows;
    // Counted from 0 at the top of the screen. On 43 rows the printer dialog, 11 rows high, gets
    // (43 - 2 - 11) / 2 = 15 on the desktop and so 16 here; Data Format, 12 rows high, gets 29 / 2
    // = 14 and so 15. On 42 rows the values equal the dialog rows in the 25-row pictures.
    int titleRow;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name << ": \"" << c.title << "\" on " << c.screenRows << " rows -> row " << c.titleRow;
}

class SetupDialogPlacementTest : public SetupTest, public ::testing::WithParamInterface<PlacementCase> {};
}

// Below 43 screen rows a dialog stands near the top of the desktop, from 43
// rows on it is centred; the note keeps two desktop rows free below it.
TEST_P(SetupDialogPlacementTest, TheDialogIsCentredOnlyOnATallScreen) {
    const PlacementCase& c = GetParam();
    // Rows that cannot occur, so a script that never gets to the reading callback fails both
    // checks below.
    TPoint title{-1, -1};
    int noteBottom = -1;
    // The command is sent from inside the script, after the resize, so the dialog opens on the
    // screen of the new height. Sent before Run as in the other tests, it would already be waiting
    // when the resize came.
    driver.ResizeTo(80, c.screenRows).Then([&] { Command(c.command); });
    for (uint16_t k : c.keysBefore) driver.Key(k);
    driver
        .Then([&] {
            // The search for the note's edge relies on the two frame styles: the open dialog has a
            // double frame ending in "╚", so its rows do not match "└". The loop goes on after a
            // match, which lets the lowest such row win over any single frame further up.
            title = Find(c.title);
            // The note's lower frame edge: the last row that ends a single-line frame.
            for (int y = 0; y < c.screenRows; ++y)
                if (Row(y).find("└") != std::string::npos) noteBottom = y;
        })
        .Key(kbEsc)
        .Key(kbEsc);
    Run();
    EXPECT_EQ(title.y, c.titleRow);
    // The status line is row screenRows - 1 and the two free rows are the ones above it. On 42
    // rows the note therefore ends on row 38, on 50 rows on row 46, whether the dialog is centred
    // or not.
    EXPECT_EQ(noteBottom, c.screenRows - 4) << "two desktop rows stay free below the note, above the status line";
}

// A desktop of screen rows - 2 below the menu bar; a centred dialog of
// height H has its top at desktop row (rows - 2 - H) / 2, one screen row lower.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, SetupDialogPlacementTest,
    ::testing::Values(PlacementCase{"PrinterPortOn42Rows", cmPrinterPort, {}, "Printer", 42, 4},
                      PlacementCase{"PrinterPortOn43Rows", cmPrinterPort, {}, "Printer", 43, 16},
                      PlacementCase{"PrecisionOn42Rows", cmPrecision, {}, "Output Precision", 42, 5},
                      PlacementCase{"PrecisionOn43Rows", cmPrecision, {}, "Output Precision", 43, 17},
                      PlacementCase{"CommunicationOn42Rows", cmCommSettings, {}, "Communication Parameters", 42, 2},
                      PlacementCase{"CommunicationOn50Rows", cmCommSettings, {}, "Communication Parameters", 50, 18},
                      PlacementCase{"DataFormatOn42Rows", cmDataFormat, {}, "Data Format", 42, 4},
                      PlacementCase{"DataFormatOn43Rows", cmDataFormat, {}, "Data Format", 43, 15},
                      PlacementCase{"AsciiFormatOn42Rows", cmDataFormat, {kbEnter}, "ASCII Format Parameters", 42, 2},
                      PlacementCase{"AsciiFormatOn43Rows", cmDataFormat, {kbEnter}, "ASCII Format Parameters", 43, 15}),
    [](const ::testing::TestParamInfo<PlacementCase>& testCase) { return std::string(testCase.param.name); });
