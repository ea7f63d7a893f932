/*
 * Plays a terminal from a script: the chained methods queue steps, and Wait runs one when no event
 * or size change is pending. A step may queue events, which PollEvent hands out in order, or set
 * state that TakeResize and EndSignal report. Flush keeps a copy of the screen, so that later
 * steps can look at what was shown. Steps hold a pointer to this driver, so it must outlive them
 * and stay in place.
 */
#include "toolkit/driver/headless.h"
#include "host/ticks.h"
#include "toolkit/text.h"

THeadlessDriver::THeadlessDriver(int width, int height, THandClock* c) : size{width, height}, clock(c) {}

void THeadlessDriver::Flush(TScreen& screen) {
    uint64_t changed = 0;
    if (lastFlushed.Width() != screen.Width() || lastFlushed.Height() != screen.Height()) {
        // After a size change every cell counts as changed, 2000 for 80 by 25, and the copy is
        // replaced whole, because the comparison below needs equal sizes.
        changed = uint64_t(screen.Width()) * screen.Height();
        lastFlushed = screen;
    } else {
        for (int y = 0; y < screen.Height(); ++y)
            for (int x = 0; x < screen.Width(); ++x)
                if (!(lastFlushed.At(x, y) == screen.At(x, y))) {
                    lastFlushed.At(x, y) = screen.At(x, y);
                    ++changed;
                }
    }
    ++counters.flushes;
    counters.cellsChanged += changed;
    counters.lastCellsChanged = changed;
    screen.ClearDirty();
}

bool THeadlessDriver::PollEvent(TEvent& event) {
    if (events.empty()) return false;
    event = events.front();
    events.pop_front();
    // Done only as an event leaves the queue, so a Size call just before this read still gives the
    // old size.
    if (resizeOnRead) {
        size = *resizeOnRead;
        resized = true;
        resizeOnRead.reset();
    }
    return true;
}

bool THeadlessDriver::TakeResize(TPoint& newSize) {
    if (!resized) return false;
    resized = false;
    newSize = size;
    return true;
}

void THeadlessDriver::Wait(int) {
    ++waits;
    // Unread input holds the script back: the next step waits until the events are drained and
    // TakeResize has cleared the flag.
    if (!events.empty() || resized) return;
    if (steps.empty()) throw TScriptExhausted();
    TStep step = std::move(steps.front());
    // The step leaves the queue before it runs, so ScriptDone called from within the last step no
    // longer counts it.
    steps.pop_front();
    step();
}

THeadlessDriver& THeadlessDriver::Then(TStep step) {
    steps.push_back(std::move(step));
    return *this;
}

void THeadlessDriver::QueueKey(uint16_t keyCode, uint8_t shift, char32_t unicode) {
    events.push_back(KeyDownEvent(keyCode, shift, unicode));
}

void THeadlessDriver::QueueMouse(uint16_t what, TPoint where, uint8_t buttons, bool doubleClick) {
    TEvent e;
    e.what = what;
    e.mouse.where = where;
    e.mouse.buttons = buttons;
    e.mouse.doubleClick = doubleClick;
    events.push_back(e);
}

THeadlessDriver& THeadlessDriver::Key(uint16_t keyCode, uint8_t shift) {
    return Then([this, keyCode, shift] { QueueKey(keyCode, shift); });
}

THeadlessDriver& THeadlessDriver::Type(const std::string& utf8) {
    return Then([this, utf8] {
        for (char32_t c : DecodeUtf8(utf8)) {
            // 'a' gives code 0x61 and character 0x61; U+00E9 gives code 0 and character 0xE9. A
            // carriage return gives kbEnter, and like the other characters below 32 it carries
            // character 0.
            uint16_t code = c < 128 ? uint16_t(c) : 0;
            if (c == U'\r') code = kbEnter;
            QueueKey(code, 0, c < 32 ? 0 : c);
        }
    });
}

THeadlessDriver& THeadlessDriver::Click(int x, int y, bool doubleClick) {
    // Both events are queued in one step, so the release can be read without another wait.
    return Then([this, x, y, doubleClick] {
        QueueMouse(evMouseDown, {x, y}, mbLeftButton, doubleClick);
        QueueMouse(evMouseUp, {x, y}, 0);
    });
}

THeadlessDriver& THeadlessDriver::Press(int x, int y) {
    return Then([this, x, y] { QueueMouse(evMouseDown, {x, y}, mbLeftButton); });
}

THeadlessDriver& THeadlessDriver::Drag(int x, int y) {
    return Then([this, x, y] { QueueMouse(evMouseMove, {x, y}, mbLeftButton); });
}

THeadlessDriver& THeadlessDriver::Release(int x, int y) {
    return Then([this, x, y] { QueueMouse(evMouseUp, {x, y}, 0); });
}

THeadlessDriver& THeadlessDriver::Wheel(int x, int y, int notches) {
    return Then([this, x, y, notches] {
        TEvent e;
        e.what = evMouseWheel;
        e.mouse.where = {x, y};
        e.mouse.wheel = notches;
        events.push_back(e);
    });
}

THeadlessDriver& THeadlessDriver::Ticks(uint32_t n) {
    return Then([this, n] {
        if (clock) clock->Advance(n);
    });
}

THeadlessDriver& THeadlessDriver::ResizeTo(int width, int height) {
    return Then([this, width, height] {
        size = {width, height};
        resized = true;
    });
}

THeadlessDriver& THeadlessDriver::KeyAfterResize(uint16_t keyCode, int width, int height) {
    return Then([this, keyCode, width, height] {
        QueueKey(keyCode);
        resizeOnRead = TPoint{width, height};
    });
}

THeadlessDriver& THeadlessDriver::EndBySignal(int signal) {
    return Then([this, signal] { endSignal = signal; });
}

THeadlessDriver& THeadlessDriver::Idle(int waits) {
    // An empty step lets a wait return without input; a count of 0 or less adds none.
    for (int i = 0; i < waits; ++i) Then([] {});
    return *this;
}
