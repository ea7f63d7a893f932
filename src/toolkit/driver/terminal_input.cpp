/*
 * A state machine that collects the bytes of a sequence in pending and queues finished events for
 * Pop. Feed first settles what has waited too long, then hands the byte to the handler of the
 * current state; a final byte leads to one of the decoders, which read pending and push keys or
 * mouse events. Outside the ground state pending is never empty, which is how Expire and
 * MillisecondsToDeadline know that something waits. With no further input, the caller has to call
 * Expire once the deadline passes, or a lone Esc stays unreported.
 */
#include "toolkit/driver/terminal_input.h"
#include <algorithm>
#include "toolkit/driver/terminal_keys.h"

namespace {
// Compared with the size of pending, so it counts the leading Esc and '[' or 'O' too, and keeps
// endless parameters from growing the string.
constexpr size_t maxSequence = 32;  // longer sequences are not keys or mouse reports

// Numeric parameters of a control sequence; an empty one counts as 0.
// Returns false when the body holds bytes that are not parameters.
bool Parameters(std::string_view body, int* params, size_t& count, size_t capacity) {
    // The last parameter has no ';' after it and is stored after the loop, so even an empty body
    // gives one parameter of 0. Those beyond capacity are read but not stored. The body "1;5:3"
    // gives 1 and 5, the sub-parameter 3 being skipped.
    count = 0;
    int value = 0;
    bool sub = false;  // digits after ':' belong to the parameter before
    for (char c : body) {
        if (c >= '0' && c <= '9') {
            // The cap keeps a long row of digits from overflowing the int.
            if (!sub) value = std::min(value * 10 + (c - '0'), 99999);
        } else if (c == ';') {
            if (count < capacity) params[count++] = value;
            value = 0;
            sub = false;
        } else if (c == ':') {
            sub = true;
        } else {
            return false;
        }
    }
    if (count < capacity) params[count++] = value;
    return true;
}

// Length of the UTF-8 character a lead byte starts, 0 for a byte that can't start one:
// continuation bytes, 0xC0 and 0xC1 (which could only start overlong forms) and those above 0xF4.
int Utf8Length(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}
}

TTerminalInput::TTerminalInput(bool u, int delay) : utf8(u), escapeDelayMs(delay) {}

void TTerminalInput::Feed(std::string_view bytes, int64_t nowMs) {
    for (char c : bytes) Feed(uint8_t(c), nowMs);
}

void TTerminalInput::Feed(uint8_t b, int64_t nowMs) {
    // Must come before the new byte is handled: an Esc that has outlived the delay becomes a key
    // of its own instead of joining this byte as Alt or a sequence.
    Expire(nowMs);
    // The delay runs from the latest byte, so a sequence that arrives in
    // pieces over a slow line still holds together.
    pendingSince = nowMs;
    switch (state) {
    case TState::ground:
        Ground(b);
        break;
    case TState::escape:
        Escape(b);
        break;
    case TState::csi:
        Csi(b);
        break;
    case TState::ss3:
        Ss3(b);
        break;
    case TState::utf8:
        Utf8(b);
        break;
    case TState::x10Mouse:
        pending += char(b);
        // Three bytes of prefix, "\e[M", and three of report: button, column and row. They are
        // taken by count, since any value may occur in them.
        if (pending.size() == 6) {
            DecodeX10Mouse();
            Reset();
        }
        break;
    case TState::linuxFn:
        // The Linux console sends F1 to F5 as "\e[[A" to "\e[[E"; another letter here is dropped.
        if (b >= 'A' && b <= 'E') PushKey(PcKey(TTermKey(int(TTermKey::f1) + (b - 'A')), 0));
        Reset();
        break;
    }
}

void TTerminalInput::Expire(int64_t nowMs) {
    if (!pending.empty() && nowMs - pendingSince >= escapeDelayMs) Settle();
}

int TTerminalInput::MillisecondsToDeadline(int64_t nowMs) const {
    if (pending.empty()) return -1;
    // A deadline already past gives 0, not a negative number, which would look like the -1 for
    // nothing waiting.
    return int(std::max<int64_t>(0, pendingSince + escapeDelayMs - nowMs));
}

bool TTerminalInput::Pop(TEvent& event) {
    if (events.empty()) return false;
    event = events.front();
    events.pop_front();
    return true;
}

void TTerminalInput::PushKey(const TEvent::Key& key) {
    // Decoders may pass on an empty key for a combination that does not exist; it ends here and no
    // event is queued.
    if (!key.keyCode && !key.unicode) return;
    TEvent e;
    e.what = evKeyDown;
    e.keyDown = key;
    events.push_back(e);
}

void TTerminalInput::Ground(uint8_t b) {
    if (b == 0x1B) {
        pending.assign(1, char(b));
        state = TState::escape;
    } else if (b >= 0x80) {
        // A high byte that cannot start a character is taken as a Meta key even under UTF-8.
        if (utf8 && Utf8Length(b)) {
            pending.assign(1, char(b));
            utf8Length = size_t(Utf8Length(b));
            state = TState::utf8;
        } else {
            Meta(b);
        }
    } else {
        PushKey(PcKeyOfByte(b));
    }
}

void TTerminalInput::Meta(uint8_t b) { PushKey(PcAltKey(uint8_t(b & 0x7F))); }

void TTerminalInput::Utf8(uint8_t b) {
    if ((b & 0xC0) != 0x80) {
        // Not a character after all: the lead byte was typed with Meta.
        uint8_t lead = uint8_t(pending[0]);
        // Reset clears pending, so the lead byte had to be copied first. The byte that broke the
        // character off is then handled afresh and may itself start a sequence.
        Reset();
        Meta(lead);
        Ground(b);
        return;
    }
    pending += char(b);
    if (pending.size() < utf8Length) return;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
    char32_t cp = uint8_t(pending[0]) & (0x7F >> utf8Length);
    for (size_t i = 1; i < pending.size(); ++i) cp = (cp << 6) | (uint8_t(pending[i]) & 0x3F);
    static const char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (a value that fits fewer bytes), surrogates and values past the end
    // of Unicode. Such a character is dropped without an event.
    bool valid = cp >= minimum[utf8Length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    Reset();
    if (valid) {
        TEvent::Key key;
        key.unicode = cp;
        PushKey(key);
    }
}

void TTerminalInput::Escape(uint8_t b) {
    if (b == '[' || b == 'O') {
        pending += char(b);
        state = b == '[' ? TState::csi : TState::ss3;
        return;
    }
    if (b == 0x1B) {  // Esc pressed twice: the first one stands alone
        // State and pending stay as they are, so the second Esc now waits in place of the first
        // and can still begin a sequence.
        PushKey(PcKeyOfByte(0x1B));
        return;
    }
    TEvent::Key alt = b < 0x80 ? PcAltKey(b) : TEvent::Key{};
    Reset();
    if (alt.keyCode) {
        PushKey(alt);
    } else {
        // No Alt combination exists for this byte, so it was Esc and then a separate key: Esc
        // followed by '!' gives both.
        PushKey(PcKeyOfByte(0x1B));
        Ground(b);
    }
}

void TTerminalInput::Csi(uint8_t b) {
    // Only directly after "\e[" do these two letters open a longer form. Later on, 'M' is a final
    // byte, as in an SGR mouse report.
    if (pending.size() == 2 && (b == 'M' || b == '[')) {
        pending += char(b);
        state = b == 'M' ? TState::x10Mouse : TState::linuxFn;
    } else if (b >= 0x20 && b <= 0x3F) {
        pending += char(b);
        if (pending.size() > maxSequence) Reset();
    } else if (b >= 0x40 && b <= 0x7E) {
        DecodeCsi(char(b));
        Reset();
    } else {
        // A control byte breaks the sequence off; it counts on its own.
        Reset();
        Ground(b);
    }
}

void TTerminalInput::Ss3(uint8_t b) {
    if ((b >= '0' && b <= '9') || b == ';') {
        pending += char(b);
        if (pending.size() > maxSequence) Reset();
    } else if (b >= 0x40 && b <= 0x7E) {
        DecodeSs3(char(b));
        Reset();
    } else {
        Reset();
        Ground(b);
    }
}

void TTerminalInput::Settle() {
    switch (state) {
    case TState::escape:
        PushKey(PcKeyOfByte(0x1B));
        break;
    // Alt-[ and Alt-O send what starts a sequence; nothing followed.
    case TState::csi:
        // Size 2 means only the introducer came. A sequence cut off later is dropped, since its
        // parameters alone tell no key.
        if (pending.size() == 2) PushKey(PcAltKey('['));
        break;
    case TState::ss3:
        if (pending.size() == 2) PushKey(PcAltKey('O'));
        break;
    case TState::utf8:
        Meta(uint8_t(pending[0]));
        break;
    default:
        break;
    }
    Reset();
}

// Works on pending without its first two bytes; the final byte was not added to it. The view
// points into pending, so the caller resets only afterwards.
void TTerminalInput::DecodeCsi(char final) {
    std::string_view body(pending);
    body.remove_prefix(2);
    char marker = 0;
    if (!body.empty() && body[0] >= '<' && body[0] <= '?') {
        marker = body[0];
        body.remove_prefix(1);
    }
    int p[4] = {0, 0, 0, 0};
    size_t n = 0;
    if (!Parameters(body, p, n, 4)) return;
    if (marker == '<') {
        if ((final == 'M' || final == 'm') && n >= 3) DecodeSgrMouse(p[0], p[1], p[2], final == 'm');
        return;
    }
    if (marker) return;
    // The second parameter is the modifier bits plus one: "\e[1;5A" gives 5 - 1 = 4, tmCtrl, so
    // Ctrl-Up. A missing or zero parameter means no modifier.
    int mod = n >= 2 && p[1] >= 1 ? p[1] - 1 : 0;
    static const struct {
        char final;
        TTermKey key;
    } finals[] = {{'A', TTermKey::up},   {'B', TTermKey::down}, {'C', TTermKey::right}, {'D', TTermKey::left},
                  {'H', TTermKey::home}, {'F', TTermKey::end},  {'P', TTermKey::f1},    {'Q', TTermKey::f2},
                  {'R', TTermKey::f3},   {'S', TTermKey::f4}};
    for (const auto& f : finals)
        if (f.final == final) return PushKey(PcKey(f.key, mod));
    if (final == 'Z') {
        TEvent::Key key;
        key.keyCode = kbShiftTab;
        key.shift = kbShift;
        return PushKey(key);
    }
    if (final != '~') return;
    // Home and End appear under two numbers each, as terminals differ. A number not listed gives
    // no event.
    static const struct {
        int number;
        TTermKey key;
    } tildes[] = {{1, TTermKey::home},   {2, TTermKey::ins},      {3, TTermKey::del},  {4, TTermKey::end},
                  {5, TTermKey::pageUp}, {6, TTermKey::pageDown}, {7, TTermKey::home}, {8, TTermKey::end},
                  {11, TTermKey::f1},    {12, TTermKey::f2},      {13, TTermKey::f3},  {14, TTermKey::f4},
                  {15, TTermKey::f5},    {17, TTermKey::f6},      {18, TTermKey::f7},  {19, TTermKey::f8},
                  {20, TTermKey::f9},    {21, TTermKey::f10},     {23, TTermKey::f11}, {24, TTermKey::f12}};
    for (const auto& t : tildes)
        if (t.number == p[0]) return PushKey(PcKey(t.key, mod));
}

void TTerminalInput::DecodeSs3(char final) {
    std::string_view body(pending);
    body.remove_prefix(2);
    int p[2] = {0, 0};
    size_t n = 0;
    // The result needs no check: Ss3 lets only digits and ';' into the body.
    Parameters(body, p, n, 2);
    // Older terminals put the modifier alone after SS3 ("\eO2P"); xterm puts "1;2".
    int modParam = n >= 2 ? p[1] : p[0];
    int mod = modParam >= 1 ? modParam - 1 : 0;
    static const struct {
        char final;
        TTermKey key;
    } finals[] = {{'A', TTermKey::up},   {'B', TTermKey::down}, {'C', TTermKey::right}, {'D', TTermKey::left},
                  {'H', TTermKey::home}, {'F', TTermKey::end},  {'P', TTermKey::f1},    {'Q', TTermKey::f2},
                  {'R', TTermKey::f3},   {'S', TTermKey::f4}};
    for (const auto& f : finals)
        if (f.final == final) return PushKey(PcKey(f.key, mod));
    // The numeric keypad in application mode.
    if (final == 'M') return PushKey(PcKeyOfByte('\r'));
    if (final >= 'p' && final <= 'y') return PushKey(PcKeyOfByte(uint8_t('0' + (final - 'p'))));
    // Pairs of a final byte and the character it types, which is why the loop steps by two.
    static const char keypad[] = "j*k+l,m-n.o/X=";
    for (int i = 0; keypad[i]; i += 2)
        if (keypad[i] == final) return PushKey(PcKeyOfByte(uint8_t(keypad[i + 1])));
}

void TTerminalInput::DecodeSgrMouse(int b, int x, int y, bool release) {
    // Bit 64 marks the wheel, bit 32 motion, and the low two bits the button. Positions count from
    // 1 in the report and from 0 in the event.
    if (b & 64) {
        if (!release) WheelReport(b & 3, x - 1, y - 1);
        return;
    }
    MouseReport(b & 3, release, b & 32, x - 1, y - 1);
}

void TTerminalInput::DecodeX10Mouse() {
    // Each byte is sent with 32 added to keep it printable; the coordinates also count from 1,
    // hence the 33 below.
    int b = uint8_t(pending[3]) - 32;
    if (b < 0) return;
    if (b & 64) return WheelReport(b & 3, uint8_t(pending[4]) - 33, uint8_t(pending[5]) - 33);
    bool motion = b & 32;
    MouseReport(b & 3, (b & 3) == 3 && !motion, motion, uint8_t(pending[4]) - 33, uint8_t(pending[5]) - 33);
}

// Buttons 4 and 5 of a report are the wheel turned up and down; 6 and 7,
// a wheel turned sideways, scroll nothing here.
void TTerminalInput::WheelReport(int button, int x, int y) {
    if (button > 1) return;
    TEvent e;
    e.what = evMouseWheel;
    e.mouse.where = {std::max(x, 0), std::max(y, 0)};
    e.mouse.buttons = buttons;
    e.mouse.wheel = button == 0 ? -1 : 1;
    events.push_back(e);
}

// Keeps buttons in step with the reports and queues the event with the state after the change, so
// a mouse-up tells which buttons are still down. The middle button has no mask, and its reports
// are dropped.
void TTerminalInput::MouseReport(int button, bool release, bool motion, int x, int y) {
    uint8_t mask = button == 0 ? mbLeftButton : button == 2 ? mbRightButton : 0;
    TEvent e;
    e.mouse.where = {std::max(x, 0), std::max(y, 0)};
    if (motion) {
        if (button == 1) return;  // dragging with the middle button
        // A drag names its button, so a press that was never reported is made good here. Plain
        // movement has mask 0 and changes nothing.
        buttons |= mask;
        e.what = evMouseMove;
    } else if (release) {
        if (button == 3) buttons = 0;  // X10 reports do not say which button
        else if (!mask) return;
        else buttons &= uint8_t(~mask);
        e.what = evMouseUp;
    } else {
        if (!mask) return;
        buttons |= mask;
        e.what = evMouseDown;
    }
    e.mouse.buttons = buttons;
    events.push_back(e);
}
