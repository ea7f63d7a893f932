#include "host/device_tree.h"
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string root = "/";

// The first line of a small file under sys, without its line end; empty
// when there is none.
std::string FirstLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// The names in a folder, those beginning with prefix (and ending with
// suffix), in the order of the number they carry and then by name, so
// ttyUSB2 comes before ttyUSB10.
std::vector<std::string> NamesIn(const fs::path& dir, const std::string& prefix, const std::string& suffix = "") {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() < prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!suffix.empty() && name.find(suffix) == std::string::npos) continue;
        names.push_back(name);
    }
    auto number = [&prefix](const std::string& name) {
        if (prefix.empty()) return 0L;
        size_t i = prefix.size();
        while (i < name.size() && !(name[i] >= '0' && name[i] <= '9')) ++i;
        long n = 0;
        std::from_chars(name.data() + i, name.data() + name.size(), n);
        return n;
    };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        long na = number(a), nb = number(b);
        return na != nb ? na < nb : a < b;
    });
    return names;
}

// What a link points at, resolved within the device tree: a stable name's
// target is "../../ttyUSB0", relative to the link's folder.
fs::path LinkTarget(const fs::path& link) {
    std::error_code ec;
    fs::path target = fs::read_symlink(link, ec);
    if (ec) return link;
    if (target.is_relative()) target = link.parent_path() / target;
    return target.lexically_normal();
}

fs::path Under(const std::string& path) { return fs::path(root) / path; }

// A stable name's device as the user knows it: ttyUSB0 for one in dev,
// the whole path for one elsewhere (a pseudo-terminal in a test).
std::string ShownTarget(const fs::path& target) {
    if (target.parent_path() == Under("dev").lexically_normal()) return target.filename().string();
    return target.string();
}

// True for a ttyS port whose driver found a UART there: the type of a
// port without one is 0 (unknown).
bool RealSerialPort(const std::string& name) {
    std::string type = FirstLine(Under("sys/class/tty") / name / "type");
    return !type.empty() && std::strtol(type.c_str(), nullptr, 10) != 0;
}

// The kernel's name of an input device (eventN) behind a path.
std::string EventName(const std::string& path) {
    fs::path p(path);
    std::error_code ec;
    if (fs::is_symlink(p, ec)) p = LinkTarget(p);
    return p.filename().string();
}

// The capability bits of a kind of event, as sys gives them: hexadecimal
// words separated by blanks, the highest first; the lowest bits stand in
// the last word.
unsigned long LowestCapabilityWord(const std::string& text) {
    size_t last = text.find_last_of(' ');
    std::string word = last == std::string::npos ? text : text.substr(last + 1);
    return std::strtoul(word.c_str(), nullptr, 16);
}
}

const std::string& DeviceRoot() { return root; }

void SetDeviceRoot(const std::string& newRoot) {
    root = newRoot.empty() ? "/" : newRoot;
    if (root.back() != '/') root += '/';
}

std::vector<TFoundDevice> FindSerialDevices() {
    std::vector<TFoundDevice> found;
    std::set<std::string> reached;  // kernel names reached by a stable name
    fs::path byId = Under("dev/serial/by-id");
    for (const std::string& name : NamesIn(byId, "")) {
        fs::path target = LinkTarget(byId / name);
        reached.insert(target.filename().string());
        found.push_back({(byId / name).string(), ShownTarget(target)});
    }
    fs::path dev = Under("dev");
    for (const char* kind : {"ttyUSB", "ttyACM", "ttyS"}) {
        for (const std::string& name : NamesIn(dev, kind)) {
            if (reached.count(name)) continue;
            if (std::string(kind) == "ttyS" && !RealSerialPort(name)) continue;
            found.push_back({(dev / name).string(), ""});
        }
    }
    return found;
}

bool ReportsAbsolutePosition(const std::string& path) {
    std::string event = EventName(path);
    if (event.compare(0, 5, "event") != 0) return false;
    std::string abs = FirstLine(Under("sys/class/input") / event / "device/capabilities/abs");
    unsigned long bits = LowestCapabilityWord(abs);
    return (bits & 0x3) == 0x3;
}

std::vector<TFoundDevice> FindInputDevices() {
    std::vector<TFoundDevice> found;
    std::set<std::string> reached;
    auto offer = [&](const fs::path& path) {
        std::string event = EventName(path.string());
        if (!ReportsAbsolutePosition(path.string())) return;
        reached.insert(event);
        std::string name = FirstLine(Under("sys/class/input") / event / "device/name");
        found.push_back({path.string(), name.empty() ? event : event + ": " + name});
    };
    fs::path byId = Under("dev/input/by-id");
    for (const std::string& name : NamesIn(byId, "", "-event-")) offer(byId / name);
    fs::path input = Under("dev/input");
    for (const std::string& name : NamesIn(input, "event"))
        if (!reached.count(name)) offer(input / name);
    return found;
}
