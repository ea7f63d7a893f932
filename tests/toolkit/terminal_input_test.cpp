/*
 * Feeds terminal bytes with made-up times to TTerminalInput and compares the events that come out.
 * The time is an argument, so no test has to sleep. Bytes go in with Feed, Expire settles a prefix
 * that has waited too long, and Pop hands out the events in order. Keys and Mouse do this in one
 * go for input whose timing does not matter, each call with a new decoder so that no half sequence
 * or held button carries over; the timing tests take these steps themselves.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "toolkit/driver/terminal_input.h"
#include "toolkit/driver/terminal_keys.h"

namespace {
// code is a PC key code, scan code in the high byte and character in the low one: 'a' is 0x1E61,
// where 0x61 is the letter. A key that types no text has unicode 0, and a character without a PC
// key, such as 'é', has code 0.
struct TKey {
    uint16_t code;
    uint8_t shift;
    char32_t unicode;
    friend bool operator==(const TKey&, const TKey&) = default;
};

std::ostream& operator<<(std::ostream& os, const TKey& k) {
    char buf[64];
    snprintf(buf, sizeof buf, "{0x%04X, shift 0x%02X, U+%04X}", k.code, k.shift, unsigned(k.unicode));
    return os << buf;
}

// Feeds all bytes at once, lets the escape delay pass, and returns the keys.
std::vector<TKey> Keys(const std::string& bytes, bool utf8 = true) {
    TTerminalInput in(utf8);
    in.Feed(bytes, 1000);
    // A thousand after the bytes, far past the delay of 25 that the tests below measure, so a
    // prefix still waiting becomes a key or is dropped.
    in.Expire(2000);
    std::vector<TKey> keys;
    TEvent e;
    while (in.Pop(e)) {
        EXPECT_EQ(e.what, evKeyDown) << "for bytes of length " << bytes.size();
        keys.push_back({e.keyDown.keyCode, e.keyDown.shift, e.keyDown.unicode});
    }
    return keys;
}

struct TKeyCase {
    const char* bytes;
    TKey key;
};

constexpr uint8_t S = kbShift, C = kbCtrlShift, A = kbAltShift;

// The modifier number in a sequence is one more than its bits, Shift 1, Alt 2 and Ctrl 4: in
// "\x1b[1;6D" the 6 is 1 + 1 + 4, so S | C. "\x1b" stands apart from "f", "1" and "0" because a
// hex escape would take them as further digits. With the Meta bit, 0xF8 is 0x80 + 0x78, Alt-X; it
// cannot start a UTF-8 character.
const TKeyCase singleKeys[] = {
    // Plain keys and control characters.
    {"\x1b", {kbEsc, 0, 0}},
    {"\r", {kbEnter, 0, 0}},
    {"\n", {kbEnter, 0, 0}},
    {"\x7f", {kbBack, 0, 0}},
    {"\x08", {kbBack, 0, 0}},
    {"\t", {kbTab, 0, 0}},
    {"\x1b[Z", {kbShiftTab, S, 0}},
    {"\x01", {kbCtrlA, C, 0}},
    {"\x03", {0x2E03, C, 0}},
    {"\x1a", {0x2C1A, C, 0}},
    {"\x18", {0x2D18, C, 0}},
    {"a", {0x1E61, 0, U'a'}},
    {"A", {0x1E41, 0, U'A'}},
    {"1", {0x0231, 0, U'1'}},
    {"!", {0x0221, 0, U'!'}},
    {" ", {kbSpace, 0, U' '}},
    {"~", {0x297E, 0, U'~'}},
    {"/", {0x352F, 0, U'/'}},
    {"m", {0x326D, 0, U'm'}},
    // Function keys: xterm, vt220, rxvt and the Linux console.
    {"\x1bOP", {kbF1, 0, 0}},
    {"\x1bOQ", {kbF2, 0, 0}},
    {"\x1bOR", {kbF3, 0, 0}},
    {"\x1bOS", {kbF4, 0, 0}},
    {"\x1b[15~", {kbF5, 0, 0}},
    {"\x1b[17~", {kbF6, 0, 0}},
    {"\x1b[18~", {kbF7, 0, 0}},
    {"\x1b[19~", {kbF8, 0, 0}},
    {"\x1b[20~", {kbF9, 0, 0}},
    {"\x1b[21~", {kbF10, 0, 0}},
    {"\x1b[23~", {0x8500, 0, 0}},
    {"\x1b[24~", {0x8600, 0, 0}},
    {"\x1b[11~", {kbF1, 0, 0}},
    {"\x1b[13~", {kbF3, 0, 0}},
    {"\x1b[[A", {kbF1, 0, 0}},
    {"\x1b[[E", {kbF5, 0, 0}},
    // Function keys with modifiers.
    {"\x1b[1;2P", {kbShiftF1, S, 0}},
    {"\x1b[1;5P", {kbCtrlF1, C, 0}},
    {"\x1b[1;3P", {kbAltF1, A, 0}},
    {"\x1b[15;5~", {kbCtrlF5, C, 0}},
    {"\x1b[21;2~", {0x5D00, S, 0}},
    {"\x1b[17;3~", {0x6D00, A, 0}},
    {"\x1bO2P", {kbShiftF1, S, 0}},
    // Cursor and editing keys.
    {"\x1b[A", {kbUp, 0, 0}},
    {"\x1bOA", {kbUp, 0, 0}},
    {"\x1b[B", {kbDown, 0, 0}},
    {"\x1b[C", {kbRight, 0, 0}},
    {"\x1b[D", {kbLeft, 0, 0}},
    {"\x1bOD", {kbLeft, 0, 0}},
    {"\x1b[H", {kbHome, 0, 0}},
    {"\x1bOH", {kbHome, 0, 0}},
    {"\x1b[F", {kbEnd, 0, 0}},
    {"\x1b[1~", {kbHome, 0, 0}},
    {"\x1b[7~", {kbHome, 0, 0}},
    {"\x1b[4~", {kbEnd, 0, 0}},
    {"\x1b[8~", {kbEnd, 0, 0}},
    {"\x1b[2~", {kbIns, 0, 0}},
    {"\x1b[3~", {kbDel, 0, 0}},
    {"\x1b[5~", {kbPgUp, 0, 0}},
    {"\x1b[6~", {kbPgDn, 0, 0}},
    // Cursor keys with modifiers.
    {"\x1b[1;2A", {kbUp, S, 0}},
    {"\x1b[1;2D", {kbLeft, S, 0}},
    {"\x1b[1;2F", {kbEnd, S, 0}},
    {"\x1b[1;5D", {kbCtrlLeft, C, 0}},
    {"\x1b[1;5C", {kbCtrlRight, C, 0}},
    {"\x1b[1;6D", {kbCtrlLeft, S | C, 0}},
    {"\x1b[1;5H", {kbCtrlHome, C, 0}},
    {"\x1b[1;5F", {kbCtrlEnd, C, 0}},
    {"\x1b[5;5~", {kbCtrlPgUp, C, 0}},
    {"\x1b[6;5~", {kbCtrlPgDn, C, 0}},
    {"\x1b[1;3A", {0x9800, A, 0}},
    {"\x1b[3;2~", {kbDel, S, 0}},
    // Alt with letters, digits and keys, as Esc prefix.
    {"\x1bx", {kbAltX, A, 0}},
    {"\x1bX", {kbAltX, A, 0}},
    {"\x1b"
     "f",
     {0x2100, A, 0}},
    {"\x1b"
     "1",
     {0x7800, A, 0}},
    {"\x1b"
     "0",
     {0x8100, A, 0}},
    {"\x1b-", {0x8200, A, 0}},
    {"\x1b\x7f", {0x0E00, A, 0}},
    {"\x1b\r", {0x1C00, A, 0}},
    // The keypad in application mode.
    {"\x1bOM", {kbEnter, 0, 0}},
    {"\x1bOp", {0x0B30, 0, U'0'}},
    {"\x1bOy", {0x0A39, 0, U'9'}},
    {"\x1bOk", {0x0D2B, 0, U'+'}},
    // Characters beyond ASCII.
    {"\xc3\xa9", {0, 0, U'é'}},
    {"\xe2\x82\xac", {0, 0, U'€'}},
    {"\xf0\x9f\x98\x80", {0, 0, U'\U0001F600'}},
    // The Meta bit on bytes that are not UTF-8.
    {"\xf8", {kbAltX, A, 0}},
    {"\xc1", {0x1E00, A, 0}},
};

TEST(TerminalInput, EachSequenceGivesItsPcKey) {
    for (const TKeyCase& c : singleKeys) {
        std::vector<TKey> keys = Keys(c.bytes);
        ASSERT_EQ(keys.size(), 1u) << "bytes: " << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(keys[0], c.key) << "bytes: " << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(TerminalInput, SequencesSplitFromTheKeysAroundThem) {
    EXPECT_EQ(Keys("ab\x1b[Ac"),
              (std::vector<TKey>{{0x1E61, 0, U'a'}, {0x3062, 0, U'b'}, {kbUp, 0, 0}, {0x2E63, 0, U'c'}}));
    // Esc does not make Alt with whatever follows. Before Enter or Backspace it does, as in the
    // table, but before another Esc, Ctrl-A or a whole sequence it stays a key of its own.
    EXPECT_EQ(Keys("\x1b\x1b"), (std::vector<TKey>{{kbEsc, 0, 0}, {kbEsc, 0, 0}}));
    EXPECT_EQ(Keys("\x1b\x01"), (std::vector<TKey>{{kbEsc, 0, 0}, {kbCtrlA, C, 0}}));
    EXPECT_EQ(Keys("\x1b\x1b[A"), (std::vector<TKey>{{kbEsc, 0, 0}, {kbUp, 0, 0}}));
    // A broken UTF-8 character: its lead byte is a Meta key, the rest counts on its own.
    EXPECT_EQ(Keys("\xe1x"), (std::vector<TKey>{{0x1E00, A, 0}, {0x2D78, 0, U'x'}}));
}

TEST(TerminalInput, UnknownSequencesAreDroppedWhole) {
    // The closing letter goes with the sequence; otherwise a stray 'c' would look typed.
    EXPECT_TRUE(Keys("\x1b[?1;2c").empty());  // a terminal's answer to an identity query
    EXPECT_TRUE(Keys("\x1b[200~").empty());   // start of a bracketed paste
    EXPECT_TRUE(Keys("\x1b[99~").empty());
    EXPECT_TRUE(Keys("\x1b[1 q").empty());
    EXPECT_EQ(Keys("\x1b[?1;2cx"), (std::vector<TKey>{{0x2D78, 0, U'x'}}));
    EXPECT_TRUE(Keys("\xed\xa0\x80").empty());  // a UTF-16 surrogate is not a character
}

TEST(TerminalInput, WithoutUtf8HighBytesAreMetaKeys) {
    EXPECT_EQ(Keys("\xf8", false), (std::vector<TKey>{{kbAltX, A, 0}}));
    // 0xE9 is 0x80 + 0x69, the letter i, so the result is Alt-I and not 'é'.
    EXPECT_EQ(Keys("\xe9", false), (std::vector<TKey>{{0x1700, A, 0}}));
    EXPECT_EQ(Keys("\xc3\xa9", false), (std::vector<TKey>{{0x2E00, A, 0}}));  // Alt-C; ')' has no Alt key
}

TEST(TerminalInput, FunctionKeysFollowThePcNumbering) {
    const TTermKey fkeys[] = {TTermKey::f1, TTermKey::f2, TTermKey::f3, TTermKey::f4, TTermKey::f5,
                              TTermKey::f6, TTermKey::f7, TTermKey::f8, TTermKey::f9, TTermKey::f10};
    const struct {
        int mods;
        uint16_t first;
    } rows[] = {{0, kbF1}, {tmShift, kbShiftF1}, {tmCtrl, kbCtrlF1}, {tmAlt, kbAltF1}};
    // The codes of F1 to F10 follow each other in the high byte: F10 with Shift is kbShiftF1 +
    // 0x0900, the 0x5D00 of the table above. F11 and F12, 0x8500 and 0x8600 there, are not in this
    // run.
    for (const auto& row : rows)
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(PcKey(fkeys[i], row.mods).keyCode, uint16_t(row.first + (i << 8)))
                << "F" << i + 1 << " modifiers " << row.mods;
}

TEST(TerminalInput, ALoneEscWaitsOnlyTheEscapeDelay) {
    TTerminalInput in;
    TEvent e;
    EXPECT_EQ(in.MillisecondsToDeadline(0), -1);
    in.Feed(0x1B, 100);
    in.Expire(110);
    EXPECT_FALSE(in.Pop(e));
    // Fed at 100 with a delay of 25, the Esc falls due at 125; at 110 that is 15 away.
    EXPECT_EQ(in.MillisecondsToDeadline(110), 15);
    in.Expire(125);
    ASSERT_TRUE(in.Pop(e));
    EXPECT_EQ(e.keyDown.keyCode, kbEsc);
    EXPECT_EQ(in.MillisecondsToDeadline(125), -1);
}

TEST(TerminalInput, EscThenALetterIsAltOnlyWithinTheDelay) {
    TTerminalInput in;
    TEvent e;
    in.Feed(0x1B, 0);
    in.Feed('x', 10);
    ASSERT_TRUE(in.Pop(e));
    EXPECT_EQ(e.keyDown.keyCode, kbAltX);
    EXPECT_FALSE(in.Pop(e));

    in.Feed(0x1B, 100);
    // Feed settles the overdue Esc itself before it takes the x; no call to Expire is needed in
    // between.
    in.Feed('x', 130);  // too late: Esc, then x
    ASSERT_TRUE(in.Pop(e));
    EXPECT_EQ(e.keyDown.keyCode, kbEsc);
    ASSERT_TRUE(in.Pop(e));
    EXPECT_EQ(e.keyDown.keyCode, 0x2D78);
}

TEST(TerminalInput, APrefixLeftAloneIsTheAltKeyThatSendsIt) {
    // "\x1b[" both opens a sequence and is what Alt with [ sends, so only the wait can tell them
    // apart: 24 is too early, 25 is enough.
    const struct {
        const char* bytes;
        uint16_t code;
    } cases[] = {{"\x1b[", 0x1A00}, {"\x1bO", 0x1800}, {"\x1b", kbEsc}};
    for (const auto& c : cases) {
        TTerminalInput in;
        in.Feed(c.bytes, 0);
        in.Expire(24);
        TEvent e;
        EXPECT_FALSE(in.Pop(e)) << c.bytes + 1;
        in.Expire(25);
        ASSERT_TRUE(in.Pop(e)) << c.bytes + 1;
        EXPECT_EQ(e.keyDown.keyCode, c.code) << c.bytes + 1;
    }
}

TEST(TerminalInput, TheDelayRunsFromTheLatestByte) {
    TTerminalInput in;
    TEvent e;
    // The sequence takes 60 in all, more than the delay, but no gap is longer than 20.
    in.Feed("\x1b[1", 0);
    in.Feed(';', 20);
    in.Feed('5', 40);
    in.Feed('D', 60);
    ASSERT_TRUE(in.Pop(e));
    EXPECT_EQ(e.keyDown.keyCode, kbCtrlLeft);

    // Unlike a bare "\x1b[", a sequence with a parameter begun matches no Alt key, so nothing
    // comes out for it.
    in.Feed("\x1b[1", 100);
    in.Feed('D', 130);  // the sequence broke off: it is dropped, D stands alone
    ASSERT_TRUE(in.Pop(e));
    EXPECT_EQ(e.keyDown.keyCode, 0x2044);
    EXPECT_FALSE(in.Pop(e));
}

TEST(TerminalInput, AUtf8CharacterMayArriveInPieces) {
    TTerminalInput in;
    TEvent e;
    in.Feed(0xC3, 0);
    EXPECT_FALSE(in.Pop(e));
    in.Feed(0xA9, 10);
    ASSERT_TRUE(in.Pop(e));
    EXPECT_EQ(e.keyDown.unicode, U'é');
    EXPECT_EQ(e.keyDown.keyCode, 0);

    in.Feed(0xC3, 100);  // never completed: the byte was Meta with 'C'
    in.Expire(200);
    ASSERT_TRUE(in.Pop(e));
    EXPECT_EQ(e.keyDown.keyCode, 0x2E00);
}

// Positions count from zero. buttons holds what is still down after the event, so a release of the
// only button gives 0. wheel is -1 for a turn up and 1 for a turn down; its default lets the other
// rows leave it out.
struct TMouse {
    uint16_t what;
    int x, y;
    uint8_t buttons;
    int wheel = 0;
    friend bool operator==(const TMouse&, const TMouse&) = default;
};

std::ostream& operator<<(std::ostream& os, const TMouse& m) {
    return os << "{what " << m.what << " at " << m.x << "," << m.y << " buttons " << int(m.buttons) << " wheel "
              << m.wheel << "}";
}

// Does not check the kind of event, as Keys does, but reads each one as a mouse event, so pass it
// mouse reports only.
std::vector<TMouse> Mouse(const std::string& bytes) {
    TTerminalInput in;
    in.Feed(bytes, 0);
    in.Expire(100);
    std::vector<TMouse> out;
    TEvent e;
    while (in.Pop(e)) out.push_back({e.what, e.mouse.where.x, e.mouse.where.y, e.mouse.buttons, e.mouse.wheel});
    return out;
}

TEST(TerminalInput, SgrMouseReportsPressDragAndRelease) {
    // A report is button;column;row, with M for a press or a move and m for a release. 32 added to
    // the button marks a move, so 32;12;6 is a drag with the left button, and its position,
    // counted from one, becomes 11,5.
    EXPECT_EQ(Mouse("\x1b[<0;10;5M\x1b[<32;12;6M\x1b[<0;12;6m"),
              (std::vector<TMouse>{
                  {evMouseDown, 9, 4, mbLeftButton}, {evMouseMove, 11, 5, mbLeftButton}, {evMouseUp, 11, 5, 0}}));
    EXPECT_EQ(Mouse("\x1b[<2;1;1M\x1b[<2;1;1m"),
              (std::vector<TMouse>{{evMouseDown, 0, 0, mbRightButton}, {evMouseUp, 0, 0, 0}}));
    // Both buttons: each release leaves the other held.
    EXPECT_EQ(Mouse("\x1b[<0;3;3M\x1b[<2;3;3M\x1b[<2;3;3m\x1b[<0;3;3m"),
              (std::vector<TMouse>{{evMouseDown, 2, 2, mbLeftButton},
                                   {evMouseDown, 2, 2, mbLeftButton | mbRightButton},
                                   {evMouseUp, 2, 2, mbLeftButton},
                                   {evMouseUp, 2, 2, 0}}));
    // Ctrl held with the click still clicks; coordinates past 223 work.
    EXPECT_EQ(Mouse("\x1b[<16;300;5M"), (std::vector<TMouse>{{evMouseDown, 299, 4, mbLeftButton}}));
}

TEST(TerminalInput, MiddleButtonIsIgnored) { EXPECT_TRUE(Mouse("\x1b[<1;3;3M\x1b[<33;4;3M\x1b[<1;4;3m").empty()); }

TEST(TerminalInput, WheelTurnsUpAndDownWhereTheMouseIs) {
    // 64 is a turn up and 65 a turn down; 80 below is 64 + 16, Ctrl with a turn up.
    EXPECT_EQ(Mouse("\x1b[<64;3;5M\x1b[<65;7;2M"),
              (std::vector<TMouse>{{evMouseWheel, 2, 4, 0, -1}, {evMouseWheel, 6, 1, 0, 1}}));
    // With Ctrl (16) too; a wheel turned sideways (66, 67) and the release
    // some terminals send after a turn scroll nothing.
    EXPECT_EQ(Mouse("\x1b[<80;1;1M\x1b[<66;1;1M\x1b[<67;1;1M\x1b[<65;1;1m"),
              (std::vector<TMouse>{{evMouseWheel, 0, 0, 0, -1}}));
    // Turned while the left button is held: the button stays held.
    EXPECT_EQ(Mouse("\x1b[<0;2;2M\x1b[<65;2;2M\x1b[<0;2;2m"),
              (std::vector<TMouse>{
                  {evMouseDown, 1, 1, mbLeftButton}, {evMouseWheel, 1, 1, mbLeftButton, 1}, {evMouseUp, 1, 1, 0}}));
    // X10 reports send single bytes with 32 added. Columns and rows count from one, hence 33 plus
    // the position from zero: 33 + 9 is column 10, which comes out as 9.
    std::string up = std::string("\x1b[M") + char(32 + 64) + char(33 + 9) + char(33 + 4);
    std::string down = std::string("\x1b[M") + char(32 + 65) + char(33 + 0) + char(33 + 0);
    EXPECT_EQ(Mouse(up + down), (std::vector<TMouse>{{evMouseWheel, 9, 4, 0, -1}, {evMouseWheel, 0, 0, 0, 1}}))
        << "X10 reports";
}

TEST(TerminalInput, X10MouseReports) {
    std::string press = std::string("\x1b[M") + char(32 + 0) + char(33 + 9) + char(33 + 4);
    std::string drag = std::string("\x1b[M") + char(32 + 32) + char(33 + 10) + char(33 + 4);
    // Button 3 means a release without telling which button, so none is left held.
    std::string release = std::string("\x1b[M") + char(32 + 3) + char(33 + 10) + char(33 + 4);
    EXPECT_EQ(Mouse(press + drag + release),
              (std::vector<TMouse>{
                  {evMouseDown, 9, 4, mbLeftButton}, {evMouseMove, 10, 4, mbLeftButton}, {evMouseUp, 10, 4, 0}}));
}
}
