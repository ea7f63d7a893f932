#pragma once
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <linux/input.h>

// A USB tablet speaks through the kernel's input layer: records of struct
// input_event, each a change (an axis moved, a button went down or up),
// the changes of one moment closed by a SYN_REPORT. The same records come
// from a real device and from the simulated tablet's link.

// An axis's range; a Max not above Min takes any value.
struct TAxisRange {
    int32_t Min = 0;
    int32_t Max = 0;
    bool Known() const { return Max > Min; }
    bool Holds(int32_t v) const { return !Known() || (v >= Min && v <= Max); }
    bool operator==(const TAxisRange&) const = default;
};

// One reading: the position at a SYN_REPORT, Y grown up the tablet as the
// serial tablets count it, and whether a button (or the pen's touch) was
// down then.
struct TInputReading {
    int32_t X = 0;
    int32_t Y = 0;
    bool Pressed = false;
    bool operator==(const TInputReading&) const = default;
};

// What the device itself says of its state, read after the kernel dropped
// events: the axes' values and the keys down.
struct TInputState {
    int32_t X = 0;
    int32_t Y = 0;
    std::bitset<KEY_CNT> Keys;
};

// Turns input events into readings: one at each SYN_REPORT once X and Y
// have both been given (by events or the device's state). Records come
// as bytes and may be cut anywhere: a record's first bytes wait for the
// rest. Events of types and codes it does not use are skipped, and so is
// an axis value outside the axis's range. After a SYN_DROPPED the events up
// to and including the next SYN_REPORT are dropped, as the kernel asks, and
// the state is read from the device (ReadState) when it can be: that state
// gives one reading. Without it the buttons count as up until they next go
// down, so that no press is made up.
class TInputEventReader {
public:
    static constexpr size_t Capacity = 4096;  // readings kept until taken

    void SetRanges(TAxisRange x, TAxisRange y);
    // Reads the device's state after events were dropped; false when the
    // source has no state to read (the simulated tablet's link).
    std::function<bool(TInputState&)> ReadState;

    void Feed(const uint8_t* bytes, size_t n);
    void Take(const input_event& event);
    // The oldest reading not yet taken; false when there is none.
    [[nodiscard]] bool Next(TInputReading& reading);
    size_t Waiting() const { return count; }
    // Readings lost because Capacity were waiting.
    unsigned long Lost() const { return lost; }
    // The times the kernel dropped events (SYN_DROPPED): readings were lost
    // there, how many it does not say.
    unsigned long Drops() const { return drops; }
    // Forgets readings, a record cut short and the state.
    void Clear();
    // Takes the device's state as where the pen is now, without a reading.
    void StartFrom(const TInputState& state);

private:
    void Report();
    void ApplyState(const TInputState& state);
    void Push(const TInputReading& reading);
    int32_t GrownUp(int32_t y) const;
    static bool IsButton(uint16_t code);

    TAxisRange rangeX, rangeY;
    int32_t x = 0, y = 0;
    bool knownX = false, knownY = false;
    std::bitset<KEY_CNT> buttons;
    bool dropping = false;
    std::array<uint8_t, sizeof(input_event)> partial{};
    size_t partialLength = 0;
    std::array<TInputReading, Capacity> queue{};
    size_t head = 0, count = 0;
    unsigned long lost = 0;
    unsigned long drops = 0;
};
