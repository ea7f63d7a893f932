/*
 * Converts between characters and 16-bit key codes, with the scan code in the high byte and the
 * character in the low byte. GetAltCode and GetAltChar are inverse lookups over one letter table,
 * and both return 0 when there is no match.
 */
#include "toolkit/event.h"
#include "toolkit/text.h"
#include <cctype>
#include <cstring>

namespace {
// The index plus 0x10 is the scan code, and the zeros fill scan codes without a letter. 'A' is at
// index 14, so Alt+A is 0x1E00.
const char altLetters[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
constexpr int altLettersFirstScan = 0x10;
}

uint16_t GetAltCode(char c) {
    c = char(std::toupper(uint8_t(c)));
    if (c >= '1' && c <= '9') return uint16_t((0x78 + (c - '1')) << 8);
    if (c == '0') return 0x8100;
    for (int i = 0; i < int(sizeof altLetters); ++i)
        if (altLetters[i] && altLetters[i] == c) return uint16_t((altLettersFirstScan + i) << 8);
    return 0;
}

char GetAltChar(uint16_t keyCode) {
    if (keyCode & 0xFF) return 0;
    int scan = keyCode >> 8;
    if (scan >= 0x78 && scan <= 0x80) return char('1' + (scan - 0x78));
    if (scan == 0x81) return '0';
    int i = scan - altLettersFirstScan;
    if (i >= 0 && i < int(sizeof altLetters)) return altLetters[i];
    return 0;
}

uint16_t CtrlToArrow(uint16_t keyCode) {
    static const struct {
        uint8_t ctrl;
        uint16_t key;
    } map[] = {{0x13, kbLeft}, {0x04, kbRight}, {0x05, kbUp},  {0x18, kbDown}, {0x01, kbHome},
               {0x06, kbEnd},  {0x07, kbDel},   {0x16, kbIns}, {0x08, kbBack}};
    // Only the low byte is matched, so the scan code must tell keys apart: Backspace (0x0E) and
    // Enter (0x1C) keep their own codes.
    uint8_t c = uint8_t(keyCode);
    for (auto& m : map)
        if (c == m.ctrl && (keyCode >> 8) != 0x0E && (keyCode >> 8) != 0x1C) return m.key;
    return keyCode;
}

std::string TEvent::Key::Text() const {
    if (unicode) return EncodeUtf8(unicode);
    uint8_t c = CharCode();
    if (c >= 32 && c < 127) return std::string(1, char(c));
    return {};
}

TEvent KeyDownEvent(uint16_t keyCode, uint8_t shift, char32_t unicode) {
    TEvent e;
    e.what = evKeyDown;
    e.keyDown.keyCode = keyCode;
    e.keyDown.shift = shift;
    e.keyDown.unicode = unicode;
    return e;
}
