/*
 * Builds the key events of a PC keyboard from what a terminal can tell. A key code holds the scan
 * code in its high byte and the character, or 0, in its low byte. Named keys take their scan code
 * from a table by modifier, while typed bytes find theirs through ScanCodeOf. A result with
 * neither key code nor character means there is no such key, and TTerminalInput relies on that to
 * drop it or to split Esc from the next byte.
 */
#include "toolkit/driver/terminal_keys.h"
#include <cctype>
#include <cstring>

namespace {
TEvent::Key MakeKey(uint16_t code, uint8_t shift = 0, char32_t unicode = 0) {
    TEvent::Key k;
    k.keyCode = code;
    k.shift = shift;
    k.unicode = unicode;
    return k;
}

// Scan codes of the PC keyboard for the named keys: plain, Shift, Ctrl, Alt.
// Shift only changes the code of the function keys; the cursor keys keep
// theirs and tell Shift through the shift state.
struct TKeyCodes {
    uint8_t plain, shift, ctrl, alt;
};
// Indexed by the value of TTermKey, so the rows must stay in the order of that enum.
constexpr TKeyCodes keyCodes[] = {
    {0x48, 0x48, 0x8D, 0x98}, {0x50, 0x50, 0x91, 0xA0}, {0x4B, 0x4B, 0x73, 0x9B}, {0x4D, 0x4D, 0x74, 0x9D},
    {0x47, 0x47, 0x77, 0x97}, {0x4F, 0x4F, 0x75, 0x9F}, {0x49, 0x49, 0x84, 0x99}, {0x51, 0x51, 0x76, 0xA1},
    {0x52, 0x52, 0x92, 0xA2}, {0x53, 0x53, 0x93, 0xA3}, {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69},
    {0x3D, 0x56, 0x60, 0x6A}, {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70}, {0x44, 0x5D, 0x67, 0x71},
    {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},
};
}

TEvent::Key PcKey(TTermKey key, int modifiers) {
    const TKeyCodes& c = keyCodes[int(key)];
    // F1 with Ctrl and Shift takes the Ctrl code, giving 0x5E00, while the shift state below still
    // tells both.
    uint8_t scan = (modifiers & tmCtrl) ? c.ctrl
        : (modifiers & tmAlt)           ? c.alt
        : (modifiers & tmShift)         ? c.shift
                                        : c.plain;
    uint8_t shift = 0;
    if (modifiers & tmShift) shift |= kbShift;
    if (modifiers & tmCtrl) shift |= kbCtrlShift;
    if (modifiers & tmAlt) shift |= kbAltShift;
    return MakeKey(uint16_t(scan << 8), shift);
}

uint8_t ScanCodeOf(char c) {
    // Neighbouring keys have consecutive scan codes, so a row needs only its first: 'e' is third
    // in a row from 0x10, giving 0x12. Shifted characters have rows of their own with the same
    // start.
    static const struct {
        const char* keys;
        uint8_t first;
    } rows[] = {{"1234567890-=", 0x02}, {"!@#$%^&*()_+", 0x02}, {"qwertyuiop[]", 0x10},
                {"QWERTYUIOP{}", 0x10}, {"asdfghjkl;'`", 0x1E}, {"ASDFGHJKL:\"~", 0x1E},
                {"\\zxcvbnm,./", 0x2B}, {"|ZXCVBNM<>?", 0x2B},  {" ", 0x39}};
    // strchr would find the terminating zero and give a false match.
    if (c == 0) return 0;
    for (const auto& row : rows)
        if (const char* p = std::strchr(row.keys, c)) return uint8_t(row.first + (p - row.keys));
    return 0;
}

TEvent::Key PcKeyOfByte(uint8_t b) {
    // Enter, Tab and Backspace lie within the range of Ctrl letters, so they must be picked out
    // before the test below.
    switch (b) {
    case 0x1B:
        return MakeKey(kbEsc);
    // Enter sends CR; a terminal left in line mode sends LF for it.
    case '\r':
    case '\n':
        return MakeKey(kbEnter);
    // Backspace is ^H on some terminals and DEL on most.
    case 0x08:
    case 0x7F:
        return MakeKey(kbBack);
    case '\t':
        return MakeKey(kbTab);
    case 0x00:
        return MakeKey(0x0300, kbCtrlShift);  // Ctrl-2 / Ctrl-Space
    case 0x1C:
        return MakeKey(0x2B1C, kbCtrlShift);
    case 0x1D:
        return MakeKey(0x1B1D, kbCtrlShift);
    case 0x1E:
        return MakeKey(0x071E, kbCtrlShift);
    case 0x1F:
        return MakeKey(0x0C1F, kbCtrlShift);
    default:
        break;
    }
    // Ctrl with a letter sends its place in the alphabet: 0x01 is Ctrl-A, with scan code 0x1E,
    // giving 0x1E01.
    if (b < 0x1B) return MakeKey(uint16_t(ScanCodeOf(char('a' + b - 1)) << 8 | b), kbCtrlShift);
    if (b < 0x7F) return MakeKey(uint16_t(ScanCodeOf(char(b)) << 8 | b), 0, b);
    return MakeKey(0);
}

TEvent::Key PcAltKey(uint8_t b) {
    uint16_t code = 0;
    if (std::isalnum(b)) code = GetAltCode(char(b));
    else if (b == '-') code = 0x8200;
    else if (b == '=') code = 0x8300;
    else if (b == 0x7F || b == 0x08) code = 0x0E00;
    else if (b == '\r') code = 0x1C00;
    else if (b == '\t') code = 0xA500;
    else if (b && std::strchr("[];'`\\,./", b)) code = uint16_t(ScanCodeOf(char(b)) << 8);
    // Without a code the shift state stays clear too, so the key is wholly empty.
    return MakeKey(code, code ? kbAltShift : 0);
}
