/*
 * Keeps the choice of an input device, its path and a link's range in Settings.Companion. Choosing
 * the device leaves Settings.Format alone, so erasing the companion key brings the serial format
 * back. The getters keep no copy, so a change shows at the next call.
 */
#include "digitizer/input_choice.h"
#include <cstdlib>
#include <cstdint>
#include "settings/settings.h"

namespace {
constexpr const char* formatKey = "format.device";
constexpr const char* formatValue = "input";
constexpr const char* deviceKey = "comm.input.device";

int32_t Bound(const char* key, int32_t fallback) {
    std::string text = Settings.Companion.Get(key, "");
    char* end = nullptr;
    // The text must be a whole decimal number: "12x" stops at the x and yields the fallback, as
    // does a value outside 32 bits.
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return fallback;
    return int32_t(value);
}

TAxisRange Range(const char* minKey, const char* maxKey) {
    // Each bound falls back on its own, so a stored minimum of 40000 with no maximum gives
    // 40000..32767, which is not Known and becomes 0..32767.
    TAxisRange r{Bound(minKey, 0), Bound(maxKey, DefaultLinkMax)};
    // A range the setup got wrong takes every value rather than none.
    return r.Known() ? r : TAxisRange{0, DefaultLinkMax};
}
}

bool InputDeviceChosen() { return Settings.Companion.Get(formatKey, "") == formatValue; }

void SetInputDeviceChosen(bool chosen) {
    if (chosen) Settings.Companion.Set(formatKey, formatValue);
    else Settings.Companion.Erase(formatKey);
}

int ActiveFormat() { return InputDeviceChosen() ? dfInputDevice : int(Settings.Format); }

std::string ChosenInputDevice() { return Settings.Companion.Get(deviceKey, ""); }

void SetChosenInputDevice(const std::string& path) {
    if (path.empty()) Settings.Companion.Erase(deviceKey);
    else Settings.Companion.Set(deviceKey, path);
}

std::string InputDevicePath() {
    const char* value = std::getenv(InputDeviceVariable);
    // A variable set to nothing counts as unset.
    if (value && *value) return value;
    return ChosenInputDevice();
}

TAxisRange LinkRangeX() { return Range("format.input.x-min", "format.input.x-max"); }
TAxisRange LinkRangeY() { return Range("format.input.y-min", "format.input.y-max"); }

void SetLinkRanges(TAxisRange x, TAxisRange y) {
    Settings.Companion.Set("format.input.x-min", std::to_string(x.Min));
    Settings.Companion.Set("format.input.x-max", std::to_string(x.Max));
    Settings.Companion.Set("format.input.y-min", std::to_string(y.Min));
    Settings.Companion.Set("format.input.y-max", std::to_string(y.Max));
}
