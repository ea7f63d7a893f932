/*
 * Reads a script line by line and turns each command into calls on the tablet. TLineReader
 * collects bytes from the descriptor and hands out whole lines, waiting on the stop descriptor at
 * the same time; RunScript splits off the command word and lets Numbers check the arguments.
 * Commands run in order, and the next line is fetched only when the one before is done. A line
 * that cannot be understood ends the run with its number in the message.
 */
#include "tablet-sim/script.h"
#include <cerrno>
#include "tablet-sim/encoders.h"
#include <cstdlib>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace tabletsim {

namespace {
// Reads the rest of a command: at least count - optional numbers and at
// most count, nothing else.
bool Numbers(std::istringstream& in, long* values, int count, int optional = 0) {
    std::string token;
    int n = 0;
    while (in >> token) {
        // One token too many. With a count of 0 any token ends here, which is how "release"
        // refuses arguments.
        if (n == count) return false;
        char* end = nullptr;
        values[n++] = std::strtol(token.c_str(), &end, 10);
        if (*end != '\0') return false;
    }
    return n >= count - optional;
}

// The script's next line: false at its end, or when a stop was asked for,
// also while no line had come.
class TLineReader {
public:
    TLineReader(int fd, int stopFd) : fd(fd), stopFd(stopFd) {}
    bool Next(std::string& line) {
        for (;;) {
            // Lines already collected are handed out before any wait, since one read may bring
            // several.
            if (const size_t nl = pending.find('\n'); nl != std::string::npos) {
                line = pending.substr(0, nl);
                pending.erase(0, nl + 1);
                return true;
            }
            // A last line without a line end is still handed out once; the next call finds pending
            // empty and reports the end.
            if (ended) {
                if (pending.empty()) return false;
                line.swap(pending);
                pending.clear();
                return true;
            }
            pollfd p[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
            if (poll(p, stopFd >= 0 ? 2 : 1, -1) < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            // The byte is left in the pipe, so later calls would stop here as well.
            if (stopFd >= 0 && (p[1].revents & POLLIN)) return false;
            char buffer[4096];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) ended = true;
            else pending.append(buffer, size_t(n));
        }
    }

private:
    int fd, stopFd;
    std::string pending;
    bool ended = false;
};
}  // namespace

int RunScript(TTablet& tablet, int scriptFd, int stopFd, const volatile bool* stop, std::string& error) {
    TLineReader script(scriptFd, stopFd);
    std::string line;
    // The flag is tested as well as the descriptor, because Next returns collected lines without
    // polling.
    for (int number = 1; !(stop && *stop) && script.Next(line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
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
            // The default button, which Numbers leaves alone when no argument follows.
            v[0] = 1;
            ok = Numbers(in, v, 1, 1);
            if (ok) tablet.SendRecord(int(v[0]));
        } else if (command == "release") {
            ok = Numbers(in, v, 0);
            if (ok) tablet.SendRecord(0);
        } else if (command == "stream") {
            // With the button left out v[1] keeps its 0, so "stream 5" sends five records without
            // a button.
            ok = Numbers(in, v, 2, 1) && v[0] >= 0 && v[1] >= 0;
            for (long i = 0; ok && i < v[0] && !(stop && *stop); ++i) tablet.SendRecord(int(v[1]));
        } else if (command == "text") {
            // Input events are records of their own: characters among them
            // would throw every record after them out of step.
            ok = tablet.Format() != fmEvdev;
            // Cuts from the raw line to keep the spaces in the text; one separator is skipped. For
            // "text ab" at is 4 and "ab" is sent; for a bare "text" at equals the length and only
            // the CR goes out.
            size_t at = line.find("text") + 4;
            if (ok) tablet.SendText(line.substr(at < line.size() ? at + 1 : at) + "\r");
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
