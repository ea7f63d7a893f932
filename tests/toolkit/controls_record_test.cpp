/*
 * Checks the byte layout of data records and then passes such records through a dialog's controls,
 * as SetData before it runs and GetData after it closes.
 */
#include "controls_fixture.h"
#include "toolkit/button.h"
#include "toolkit/cluster.h"
#include "toolkit/inputline.h"
#include "toolkit/label.h"
#include "toolkit/record.h"

TEST(DataRecordTest, FieldsAreLaidOutByteByByte) {
    TDataRecord r;
    r.PutString("abc", 5).PutWord(0x1234).PutByte(7);
    // A string takes its length byte and its full maximum, zero filled: 1 + 5 bytes. The word
    // follows low byte first without padding, so the total is 6 + 2 + 1 = 9.
    const std::vector<uint8_t> expected = {3, 'a', 'b', 'c', 0, 0, 0x34, 0x12, 7};
    EXPECT_EQ(r.Bytes(), expected);
    EXPECT_EQ(r.Size(), 9u);
}

TEST(DataRecordTest, StringsAreCutToTheirBytesWithoutSplittingACharacter) {
    struct Case {
        const char* text;
        size_t maxLen;
        const char* stored;
    };
    // A character that does not fit whole is left out: "ééé" in 5 bytes keeps two (4 bytes), and €
    // needs 3, so a limit of 2 stores nothing.
    const Case cases[] = {
        {"", 3, ""},      {"abc", 3, "abc"}, {"abcd", 3, "abc"}, {"aaaaé", 5, "aaaa"},
        {"ééé", 5, "éé"}, {"€uro", 3, "€"},  {"€uro", 2, ""},
    };
    for (const Case& c : cases) {
        TDataRecord r;
        r.PutString(c.text, c.maxLen);
        // The field size does not depend on the text, which keeps the offsets of later fields
        // fixed.
        ASSERT_EQ(r.Size(), c.maxLen + 1) << c.text;
        EXPECT_EQ(r.Bytes()[0], std::string(c.stored).size()) << c.text;
        size_t offset = 0;
        EXPECT_EQ(r.GetString(offset, c.maxLen), c.stored) << c.text;
        EXPECT_EQ(offset, c.maxLen + 1);
    }
}

TEST(DataRecordTest, ReadsFieldsInOrderAndTreatsMissingOnesAsEmpty) {
    TDataRecord r;
    r.PutString("name", 8).PutWord(0xBEEF).PutString("x", 2);
    // Each read moves offset past its field, so reads have to follow the order of the writes.
    size_t offset = 0;
    EXPECT_EQ(r.GetString(offset, 8), "name");
    EXPECT_EQ(r.GetWord(offset), 0xBEEF);
    EXPECT_EQ(r.GetString(offset, 2), "x");
    EXPECT_EQ(offset, r.Size());
    EXPECT_EQ(r.GetWord(offset), 0) << "past the end";
    EXPECT_EQ(r.GetString(offset, 4), "");
    EXPECT_EQ(r.GetByte(offset), 0);

    TDataRecord bad(4);
    // The length is limited to the 3 bytes of the field, so the read does not run past the record.
    bad.Data()[0] = 200;  // a length byte larger than the field
    bad.Data()[1] = 'a';
    bad.Data()[2] = 'b';
    bad.Data()[3] = 'c';
    offset = 0;
    EXPECT_EQ(bad.GetString(offset, 3), "abc");
}

class DialogDataTest : public ControlsTest {};

TEST_F(DialogDataTest, SetDataAndGetDataWalkTheControlsInInsertionOrder) {
    TDialog d(TRect(0, 0, 50, 14), "Data");
    auto* name = new TInputLine(TRect(12, 2, 30, 3), 10);
    d.Insert(new TLabel(TRect(2, 2, 11, 3), "~N~ame", name));
    d.Insert(name);
    auto* port = new TRadioButtons(TRect(2, 4, 14, 8), {"COM~1~", "COM~2~", "COM~3~", "COM~4~"});
    d.Insert(port);
    auto* flags = new TCheckBoxes(TRect(16, 4, 30, 6), {"~E~cho", "~B~eep"});
    d.Insert(flags);
    d.Insert(new TButton(TRect(2, 10, 12, 12), "O~K~", cmOK, bfDefault));
    ASSERT_EQ(d.DataSize(), 11u + 2u + 2u) << "labels, buttons and the frame carry no data";

    TDataRecord in;
    // The fields have to match the insertion order of the controls: 11 bytes for the name, then a
    // word for each cluster.
    in.PutString("Plotter", 10).PutWord(2).PutWord(0b10);
    d.SetData(in.Data());
    EXPECT_EQ(name->Text(), "Plotter");
    EXPECT_EQ(port->value, 2);
    EXPECT_EQ(flags->value, 0b10);

    // Selecting the name marks its whole text, so typing replaces "Plotter". Alt+4 chooses item 3,
    // and Alt+E adds bit 0 to 0b10.
    driver.Then([&] { name->Select(); }).Type("Tablet").Key(GetAltCode('4')).Key(GetAltCode('E')).Key(kbEnter);
    ASSERT_EQ(Run(d), cmOK);

    TDataRecord out(d.DataSize());
    d.GetData(out.Data());
    size_t offset = 0;
    EXPECT_EQ(out.GetString(offset, 10), "Tablet");
    EXPECT_EQ(out.GetWord(offset), 3);
    EXPECT_EQ(out.GetWord(offset), 0b11);
    // Ending exactly at the data size shows that no control wrote more or less than was read back.
    EXPECT_EQ(offset, d.DataSize());
}
