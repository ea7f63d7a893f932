/*
 * Checks how an input line treats bytes that are not valid UTF-8 and text longer than its data
 * record can hold.
 */
#include "controls_fixture.h"
#include "toolkit/inputline.h"
#include "toolkit/text.h"

namespace {
// A shown dialog with one 16-cell line; keys go through the application.
class InputLineBytesTest : public ControlsTest {
protected:
    // Each test calls this first, with its own byte limit; until then line is null and Send has no
    // dialog to reach.
    void Make(size_t maxLen) {
        line = new TInputLine(TRect(2, 2, 18, 3), maxLen);
        d.Insert(line);
        Show(d);
        line->Select();
    }
    void Send(uint16_t code, char32_t unicode = 0) {
        TEvent e = KeyDownEvent(code, 0, unicode);
        app.HandleEvent(e);
    }
    // ASCII characters travel as the key code too; others have key code 0 and are carried by the
    // Unicode value alone.
    void Type(const std::string& utf8) {
        for (char32_t c : DecodeUtf8(utf8)) Send(c < 128 ? uint16_t(c) : 0, c);
    }
    TDialog d{TRect(0, 0, 40, 8), "Name"};
    TInputLine* line = nullptr;
};

const std::string badName = "bad\xff\xfename.txt";
}

TEST_F(InputLineBytesTest, BytesThatAreNotUtf8AreKeptAndShownAsGlyphs) {
    Make(79);
    line->SetText(badName);
    EXPECT_EQ(line->Text(), badName);
    app.Flush();
    // 0xFF and 0xFE are a no-break space and a block in code page 437.
    EXPECT_EQ(Picture(line), " bad\u00a0■name.txt  ");
    Send(kbEnd);
    Type("x");
    Send(kbHome);
    Type("a");
    EXPECT_EQ(line->Text(), "a" + badName + "x") << "editing around the bytes keeps them";
    // The cursor stands after the typed a, so four steps pass b, a, d and 0xFF, and Backspace
    // removes just that byte.
    for (int i = 0; i < 4; ++i) Send(kbRight);
    Send(kbBack);
    EXPECT_EQ(line->Text(), "abad\xfename.txtx") << "a kept byte is deleted as one character";
}

TEST_F(InputLineBytesTest, AKeptByteCountsAsOneByteOfTheLimit) {
    Make(5);
    // The literal is split because c is a hexadecimal digit and would otherwise be read as part of
    // the escape.
    line->SetText("ab\xff\xfe"
                  "c");
    EXPECT_EQ(line->Text(),
              "ab\xff\xfe"
              "c");
    line->SetText("ab\xff\xfe"
                  "cd");
    EXPECT_EQ(line->Text(),
              "ab\xff\xfe"
              "c");
}

TEST_F(InputLineBytesTest, ALineMayBeLongerThanItsRecordCanHold) {
    Make(4095);
    // This makes 10 + 290 + 10 = 310 bytes, within the line's limit but over the 255 that a length
    // byte can count.
    const std::string path = "/home/ann/" + std::string(290, 'p') + "/sheet.txt";
    Type(path);
    EXPECT_EQ(line->Text(), path);
    EXPECT_EQ(line->DataSize(), 256u) << "its data is a length byte and at most 255 bytes";
    uint8_t rec[256];
    line->GetData(rec);
    EXPECT_EQ(rec[0], 255);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rec + 1), 255), path.substr(0, 255));
}
