#include "digitizer/input_events.h"
#include <algorithm>
#include <cstdint>
#include <cstring>

void TInputEventReader::SetRanges(TAxisRange x, TAxisRange y) {
    rangeX = x;
    rangeY = y;
}

void TInputEventReader::Clear() {
    x = y = 0;
    knownX = knownY = false;
    buttons.reset();
    dropping = false;
    partialLength = 0;
    head = count = 0;
    lost = drops = 0;
}

// Buttons of mice, pucks, joysticks and pens, and the pen's touch; the
// codes that tell which tool is near the tablet (pen, eraser, lens) and
// the keys of a keyboard are no press.
bool TInputEventReader::IsButton(uint16_t code) {
    if (code >= BTN_TRIGGER_HAPPY && code <= BTN_TRIGGER_HAPPY40) return true;
    if (code < BTN_MISC || code >= KEY_OK) return false;
    if (code >= BTN_TOOL_PEN && code <= BTN_TOOL_QUADTAP)
        return code == BTN_TOUCH || code == BTN_STYLUS || code == BTN_STYLUS2 || code == BTN_STYLUS3;
    return true;
}

// The kernel counts Y down the tablet from its top edge; the serial
// tablets, and so the calibration, count it up from the bottom.
int32_t TInputEventReader::GrownUp(int32_t value) const {
    // Without a range Y only turns round; the lowest 32-bit value has no
    // opposite, and the highest is the nearest to it.
    if (!rangeY.Known()) return value == INT32_MIN ? INT32_MAX : -value;
    return int32_t(int64_t(rangeY.Max) + rangeY.Min - value);
}

void TInputEventReader::Push(const TInputReading& reading) {
    if (count == Capacity) {
        ++lost;
        return;
    }
    queue[(head + count) % Capacity] = reading;
    ++count;
}

// Before the tablet has said where the pen is there is no position to give.
void TInputEventReader::Report() {
    if (knownX && knownY) Push({x, GrownUp(y), buttons.any()});
}

void TInputEventReader::ApplyState(const TInputState& state) {
    if (rangeX.Holds(state.X)) {
        x = state.X;
        knownX = true;
    }
    if (rangeY.Holds(state.Y)) {
        y = state.Y;
        knownY = true;
    }
    buttons.reset();
    for (size_t code = 0; code < state.Keys.size(); ++code)
        if (state.Keys[code] && IsButton(uint16_t(code))) buttons.set(code);
}

void TInputEventReader::StartFrom(const TInputState& state) { ApplyState(state); }

void TInputEventReader::Take(const input_event& e) {
    if (e.type == EV_SYN && e.code == SYN_DROPPED) {
        if (!dropping) ++drops;
        dropping = true;
        return;
    }
    if (dropping) {
        if (e.type != EV_SYN || e.code != SYN_REPORT) return;
        dropping = false;
        TInputState state;
        if (ReadState && ReadState(state)) {
            ApplyState(state);
            Report();
        } else {
            buttons.reset();
        }
        return;
    }
    switch (e.type) {
    case EV_SYN:
        if (e.code == SYN_REPORT) Report();
        break;
    case EV_ABS:
        if (e.code == ABS_X && rangeX.Holds(e.value)) {
            x = e.value;
            knownX = true;
        }
        if (e.code == ABS_Y && rangeY.Holds(e.value)) {
            y = e.value;
            knownY = true;
        }
        break;
    case EV_KEY:
        if (e.code < buttons.size() && IsButton(e.code)) buttons.set(e.code, e.value != 0);
        break;
    default:
        break;
    }
}

void TInputEventReader::Feed(const uint8_t* bytes, size_t n) {
    constexpr size_t size = sizeof(input_event);
    while (n > 0) {
        size_t take = std::min(size - partialLength, n);
        std::memcpy(partial.data() + partialLength, bytes, take);
        partialLength += take;
        bytes += take;
        n -= take;
        if (partialLength < size) return;
        input_event e;
        std::memcpy(&e, partial.data(), size);
        partialLength = 0;
        Take(e);
    }
}

bool TInputEventReader::Next(TInputReading& reading) {
    if (count == 0) return false;
    reading = queue[head];
    head = (head + 1) % Capacity;
    --count;
    return true;
}
