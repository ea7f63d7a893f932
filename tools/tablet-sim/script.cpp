#include "tablet-sim/script.h"
#include <cstdlib>
#include <sstream>

namespace tabletsim {

namespace {
// Reads the rest of a command: at least count - optional numbers and at
// most count, nothing else.
bool Numbers(std::istringstream& in, long* values, int count, int optional = 0) {
    std::string token;
    int n = 0;
    while (in >> token) {
        if (n == count) return false;
        char* end = nullptr;
        values[n++] = std::strtol(token.c_str(), &end, 10);
        if (*end != '\0') return false;
    }
    return n >= count - optional;
}
}

int RunScript(TTablet& tablet, std::istream& script, const volatile bool* stop, std::string& error) {
    std::string line;
    for (int number = 1; std::getline(script, line) && !(stop && *stop); ++number) {
        std::istringstream in(line);
        std::string command;
        if (!(in >> command) || command[0] == '#') continue;
        long v[2] = {0, 0};
        bool ok = true;
        if (command == "move") {
            ok = Numbers(in, v, 2);
            if (ok) {
                tablet.MoveTo(v[0], v[1]);
                tablet.SendRecord(0);
            }
        } else if (command == "press") {
            v[0] = 1;
            ok = Numbers(in, v, 1, 1);
            if (ok) tablet.SendRecord(int(v[0]));
        } else if (command == "release") {
            ok = Numbers(in, v, 0);
            if (ok) tablet.SendRecord(0);
        } else if (command == "stream") {
            // The count, then the button and the step of the puck, each optional.
            long w[4] = {0, 0, 0, 0};
            ok = Numbers(in, w, 4, 3) && w[0] >= 0 && w[1] >= 0;
            for (long i = 0; ok && i < w[0] && !(stop && *stop); ++i) {
                if (w[2] || w[3]) tablet.MoveTo(long(tablet.X()) + w[2], long(tablet.Y()) + w[3]);
                tablet.SendRecord(int(w[1]));
            }
        } else if (command == "pause") {
            ok = Numbers(in, v, 1) && v[0] >= 0;
            if (ok) tablet.Idle(int(v[0]), stop);
        } else if (command == "wait-open") {
            ok = Numbers(in, v, 0);
            while (ok && !tablet.OtherSideOpen() && !(stop && *stop)) tablet.Idle(50, stop);
        } else if (command == "quit") {
            return 0;
        } else {
            ok = false;
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": cannot understand \"" + line + "\"";
            return 2;
        }
        tablet.TakeInput();
    }
    return 0;
}

}  // namespace tabletsim
