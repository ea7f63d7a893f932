/*
 * Turns a port index into a device path by trying each source in turn, an empty string meaning
 * "none here, try the next".
 */
#include "digitizer/port_binding.h"
#include <cstdlib>
#include "host/device_tree.h"
#include "settings/settings.h"

std::string TabletOpenProblem;

namespace {
// Keys count from 1, so index 0 gives comm.port1.device.
std::string BindingKey(int index) { return "comm.port" + std::to_string(index + 1) + ".device"; }
}

std::string PortVariable(int index) { return "VORNEL_COM" + std::to_string(index + 1); }

std::string PortVariableValue(int index) {
    const char* value = std::getenv(PortVariable(index).c_str());
    // An unset variable gives null, which must not reach the std::string constructor.
    return value ? value : "";
}

std::string PortBinding(int index) { return Settings.Companion.Get(BindingKey(index), ""); }

void SetPortBinding(int index, const std::string& path) {
    if (path.empty()) Settings.Companion.Erase(BindingKey(index));
    else Settings.Companion.Set(BindingKey(index), path);
}

std::string PortDevicePath(int index) {
    std::string path = PortVariableValue(index);
    if (path.empty()) path = PortBinding(index);
    // The number is not raised here: index 0 ends in ttyS0. No slash is put after the root.
    if (path.empty()) path = DeviceRoot() + "dev/ttyS" + std::to_string(index);
    return path;
}

std::string CouldNotInitializeText() {
    std::string text = "Could not initialize.";
    if (!TabletOpenProblem.empty()) text += " " + TabletOpenProblem;
    return text;
}
