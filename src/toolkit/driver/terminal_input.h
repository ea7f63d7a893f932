#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include "toolkit/event.h"

// Turns the bytes a terminal sends into the toolkit's key and mouse events,
// one byte at a time. The caller stamps each byte with the time it was read
// (in milliseconds, from any steady clock), so an Esc that stays alone for
// the escape delay becomes the Esc key while Esc followed at once by more
// bytes is an escape sequence or an Alt key. Understands xterm's keys
// (CSI and SS3 forms, with modifiers), the Linux console's function keys,
// and SGR and X10 mouse reports with the wheel; other sequences are
// dropped whole.
class TTerminalInput {
public:
    static constexpr int defaultEscapeDelayMs = 25;
    // utf8: the terminal sends UTF-8; otherwise a byte with the high bit set
    // is a key typed with Meta (Alt).
    explicit TTerminalInput(bool utf8 = true, int escapeDelayMs = defaultEscapeDelayMs);

    void Feed(uint8_t byte, int64_t nowMs);
    void Feed(std::string_view bytes, int64_t nowMs);
    // Settles bytes that waited the escape delay out without completing.
    void Expire(int64_t nowMs);
    // Milliseconds until Expire would settle waiting bytes; -1 when none wait.
    int MillisecondsToDeadline(int64_t nowMs) const;
    bool Waiting() const { return !pending.empty(); }

    bool Pop(TEvent& event);
    bool Empty() const { return events.empty(); }

private:
    enum class TState { ground, escape, csi, ss3, x10Mouse, linuxFn, utf8 };
    void Ground(uint8_t b);
    void Escape(uint8_t b);
    void Csi(uint8_t b);
    void Ss3(uint8_t b);
    void Utf8(uint8_t b);
    void Settle();  // the waiting bytes will get no continuation
    void Reset() {
        state = TState::ground;
        pending.clear();
    }
    void DecodeCsi(char final);
    void DecodeSs3(char final);
    void DecodeSgrMouse(int b, int x, int y, bool release);
    void DecodeX10Mouse();
    void MouseReport(int button, bool release, bool motion, int x, int y);
    void WheelReport(int button, int x, int y);
    void Meta(uint8_t byte);  // a byte whose high bit is the Meta key
    void PushKey(const TEvent::Key& key);

    bool utf8;
    int escapeDelayMs;
    TState state = TState::ground;
    std::string pending;  // the bytes of the sequence being read
    int64_t pendingSince = 0;
    size_t utf8Length = 0;
    uint8_t buttons = 0;  // mouse buttons held, as the reports tell
    std::deque<TEvent> events;
};
