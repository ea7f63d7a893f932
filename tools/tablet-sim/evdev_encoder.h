#pragma once
// How a USB tablet reports through the kernel's input layer: each record is
// struct input_event records (the axes, the button that went up, the one
// that is down), closed by a SYN_REPORT. A device of the kernel's sends
// only what changed, and a program that opens it late asks it for the
// rest; a link cannot be asked, so every record here tells the whole
// state: both axes, and the button held. Y counts down from the tablet's
// top edge, as the kernel has it; the puck's Y here counts up, as the
// serial formats do.
#include <cstdint>
#include <cstring>
#include <linux/input.h>
#include <vector>

namespace tabletsim {

constexpr int32_t EvdevMax = 32767;  // X and Y run from 0 to this
constexpr int EvdevMaxButton = 13;

// Button 1 is the pen's tip touching, 2 and 3 its side buttons, 4 to 13 a
// puck's buttons BTN_0 to BTN_9.
inline uint16_t EvdevButtonCode(int button) {
    if (button == 1) return BTN_TOUCH;
    if (button == 2) return BTN_STYLUS;
    if (button == 3) return BTN_STYLUS2;
    return uint16_t(BTN_0 + (button - 4));
}

class TEvdevEncoder {
public:
    std::vector<input_event> Record(int button, uint32_t x, uint32_t y) {
        std::vector<input_event> events;
        auto add = [&events](uint16_t type, uint16_t code, int32_t value) {
            input_event e;
            std::memset(&e, 0, sizeof e);
            e.type = type;
            e.code = code;
            e.value = value;
            events.push_back(e);
        };
        add(EV_ABS, ABS_X, int32_t(x));
        add(EV_ABS, ABS_Y, EvdevMax - int32_t(y));
        if (held > 0 && button != held) add(EV_KEY, EvdevButtonCode(held), 0);
        if (button > 0) add(EV_KEY, EvdevButtonCode(button), 1);
        add(EV_SYN, SYN_REPORT, 0);
        held = button;
        return events;
    }
    // The events as the bytes a link carries.
    static std::vector<uint8_t> Bytes(const std::vector<input_event>& events) {
        std::vector<uint8_t> bytes(events.size() * sizeof(input_event));
        if (!events.empty()) std::memcpy(bytes.data(), events.data(), bytes.size());
        return bytes;
    }

private:
    int held = 0;
};

}  // namespace tabletsim
