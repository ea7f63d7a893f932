#pragma once
#include <cstdint>
#include "toolkit/event.h"

// The keys a terminal reports by escape sequence rather than by character.
enum class TTermKey {
    up,
    down,
    left,
    right,
    home,
    end,
    pageUp,
    pageDown,
    ins,
    del,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12
};

// Modifier bits as xterm counts them (its modifier parameter minus one).
constexpr int tmShift = 1, tmAlt = 2, tmCtrl = 4;

// The PC key of a named key held with the given modifiers. The key code is
// the one the PC keyboard gives for the combination (Ctrl wins over Alt,
// Alt over Shift); the shift state tells every modifier that was held.
TEvent::Key PcKey(TTermKey key, int modifiers);

// The PC key of one byte below 0x80 as the terminal sends it: control
// characters, Esc, Enter, Tab, Backspace and printable characters with the
// scan code of their key.
TEvent::Key PcKeyOfByte(uint8_t byte);

// The PC key for Alt held with the key that sends byte; keyCode 0 when the
// PC keyboard has no such combination.
TEvent::Key PcAltKey(uint8_t byte);

// The scan code of the US keyboard key that types c, 0 when none does.
uint8_t ScanCodeOf(char c);
