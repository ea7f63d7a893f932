#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include "toolkit/driver/driver.h"

class THandClock;

// Raised when the program waits for input and the test's script has no
// step left: the test would otherwise wait forever.
struct TScriptExhausted : std::runtime_error {
    TScriptExhausted() : std::runtime_error("the program waited for input after the script ended") {}
};

// A terminal without a terminal, for tests. The test queues steps; each
// time the program waits for an event, the next step runs (it may queue
// keys and clicks, advance the hand clock, or look at the screen).
class THeadlessDriver : public TDriver {
public:
    using TStep = std::function<void()>;
    explicit THeadlessDriver(int width = 80, int height = 25, THandClock* clock = nullptr);

    TPoint Size() override { return size; }
    TAppPaletteKind PaletteKind() override { return paletteKind; }
    void Flush(TScreen& screen) override;
    bool PollEvent(TEvent& event) override;
    bool TakeResize(TPoint& newSize) override;
    void Wait(int timeoutMs) override;
    void Suspend() override { ++suspends; }
    void Resume() override { ++resumes; }
    void Bell() override { ++bells; }
    int EndSignal() override { return endSignal; }

    // Steps, run one per wait.
    THeadlessDriver& Then(TStep step);
    THeadlessDriver& Key(uint16_t keyCode, uint8_t shift = 0);
    THeadlessDriver& Type(const std::string& utf8);  // one key event per character
    THeadlessDriver& Click(int x, int y, bool doubleClick = false);
    THeadlessDriver& Press(int x, int y);  // mouse down only
    THeadlessDriver& Drag(int x, int y);   // move with the button held
    THeadlessDriver& Release(int x, int y);
    THeadlessDriver& Wheel(int x, int y, int notches);  // negative up, positive down
    THeadlessDriver& Ticks(uint32_t n);                 // advance the hand clock
    THeadlessDriver& ResizeTo(int width, int height);
    // The terminal takes the new size and the key is typed at once after:
    // the program learns of the size only as it reads the key, as a
    // terminal's size signal may arrive while the program reads its input.
    THeadlessDriver& KeyAfterResize(uint16_t keyCode, int width, int height);
    THeadlessDriver& Idle(int waits = 1);      // let the program idle
    THeadlessDriver& EndBySignal(int signal);  // a termination request arrives

    // Events queued at once, delivered before the next wait.
    void QueueKey(uint16_t keyCode, uint8_t shift = 0, char32_t unicode = 0);
    void QueueMouse(uint16_t what, TPoint where, uint8_t buttons, bool doubleClick = false);

    bool ScriptDone() const { return steps.empty() && events.empty(); }
    // What the last flush showed on the terminal (which is not always the
    // program's screen: a terminal too small gets a notice instead).
    const TScreen& Shown() const { return lastFlushed; }
    size_t waits = 0;
    int suspends = 0, resumes = 0, bells = 0;
    int endSignal = 0;
    TAppPaletteKind paletteKind = apColor;

private:
    TPoint size;
    THandClock* clock;
    std::deque<TStep> steps;
    std::deque<TEvent> events;
    bool resized = false;
    // A size the terminal takes when the next event is read.
    std::optional<TPoint> resizeOnRead;
    TScreen lastFlushed;
};
