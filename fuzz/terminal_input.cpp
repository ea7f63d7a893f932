// The terminal's input decoder, fed bytes over time: it never holds bytes
// past its escape delay (what waits says when it will settle, and settles
// then), its events are keys with a code or a character, mouse reports and
// turns of the wheel on the screen, a character typed alone comes out as
// itself, and whatever came before, a plain key typed after the delay is
// decoded as that key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "toolkit/driver/terminal_input.h"

namespace {
void Drain(TTerminalInput& input) {
    TEvent e;
    while (input.Pop(e)) {
        if (e.what == evKeyDown) {
            if (!e.keyDown.keyCode && !e.keyDown.unicode) std::abort();
            if (e.keyDown.unicode > 0x10FFFF || (e.keyDown.unicode >= 0xD800 && e.keyDown.unicode <= 0xDFFF))
                std::abort();
        } else if (e.what & evMouse) {
            if (e.mouse.where.x < 0 || e.mouse.where.y < 0) std::abort();
            if (e.what & ~evMouse) std::abort();
        } else if (e.what == evMouseWheel) {
            // A turn of the wheel is at a place on the screen and turns by
            // some notches.
            if (e.mouse.where.x < 0 || e.mouse.where.y < 0 || e.mouse.wheel == 0) std::abort();
        } else {
            std::abort();
        }
    }
    if (!input.Empty()) std::abort();
}

void CheckDeadline(const TTerminalInput& input, int64_t now, int delay) {
    int left = input.MillisecondsToDeadline(now);
    if (input.Waiting() ? (left < 0 || left > delay) : left != -1) std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool utf8 = data[0] & 1;
    const int delay = TTerminalInput::defaultEscapeDelayMs;
    TTerminalInput input(utf8);
    int64_t now = 1000;
    // Pairs: a byte, then how long until the next one (0..63 ms), its top
    // bits asking for a look at the deadline first.
    for (size_t i = 1; i + 1 < size; i += 2) {
        input.Feed(data[i], now);
        CheckDeadline(input, now, delay);
        uint8_t step = data[i + 1];
        if (step & 0x80) {
            int left = input.MillisecondsToDeadline(now);
            if (left >= 0) {
                input.Expire(now + left);
                if (input.Waiting()) std::abort();
            }
        }
        if (step & 0x40) Drain(input);
        now += step & 0x3F;
        input.Expire(now);
        CheckDeadline(input, now, delay);
    }
    if (size % 2 == 0) input.Feed(data[size - 1], now);
    now += delay;
    input.Expire(now);
    if (input.Waiting()) std::abort();
    Drain(input);
    // Nothing is left stuck: a key typed now is that key, alone.
    input.Feed('q', now);
    TEvent e;
    if (!input.Pop(e) || e.what != evKeyDown || e.keyDown.unicode != U'q' || input.Pop(e)) std::abort();
    if (input.Waiting()) std::abort();
    return 0;
}
