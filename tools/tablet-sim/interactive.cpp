/*
 * Drives a simulated tablet from a terminal: a loop reads raw key bytes, NextKey splits them into
 * arrows and characters, and the keys move the puck, send records or change the step, hold and
 * streaming state. The position lives in the tablet, while step, held and streaming belong to the
 * loop. A round without a waiting key lets the tablet take its own input, and what OnReceived
 * reports goes into the status line.
 */
#include "tablet-sim/interactive.h"
#include "tablet-sim/encoders.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace tabletsim {

namespace {
// The keyboard in raw mode for as long as it lives; the terminal's own
// mode comes back however the run ends.
class TRawKeyboard {
public:
    TRawKeyboard() {
        if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
        termios raw = saved;
        // Without ICANON and ECHO keys come at once and unseen. Without ISIG Ctrl-C arrives as
        // byte 3, which the key loop treats like q, so the destructor still runs and restores the
        // terminal.
        raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG | IEXTEN);
        raw.c_iflag &= ~tcflag_t(IXON | ICRNL);
        // With both at 0 a read returns at once with whatever is there; the waiting is left to
        // poll.
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        active = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
    }
    ~TRawKeyboard() {
        if (active) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    }
    TRawKeyboard(const TRawKeyboard&) = delete;
    TRawKeyboard& operator=(const TRawKeyboard&) = delete;

private:
    termios saved{};
    bool active = false;
};

enum TKey { kNone, kUp, kDown, kLeft, kRight, kChar };

struct TKeyPress {
    TKey key = kNone;
    bool shifted = false;
    char ch = 0;
};

// Takes one key from the bytes read: an arrow's escape sequence (plain,
// application mode, or with a modifier such as ESC [ 1 ; 2 A), or a byte.
TKeyPress NextKey(const std::string& in, size_t& i) {
    // in[i] must exist. i moves past the bytes taken, at least one, which is what ends the
    // caller's loop.
    TKeyPress k;
    if (in[i] == '\x1B' && i + 2 < in.size() && (in[i + 1] == '[' || in[i + 1] == 'O')) {
        size_t j = i + 2;
        while (j < in.size() && (std::isdigit(static_cast<unsigned char>(in[j])) || in[j] == ';')) {
            // A modifier of 1 means none; another first digit counts as shift. In ESC [ 1 ; 2 A a
            // 2 follows the semicolon, so the arrow is shifted.
            if (in[j] == ';' && j + 1 < in.size() && in[j + 1] != '1') k.shifted = true;
            ++j;
        }
        if (j < in.size()) {
            switch (in[j]) {
            case 'A':
                k.key = kUp;
                break;
            case 'B':
                k.key = kDown;
                break;
            case 'C':
                k.key = kRight;
                break;
            case 'D':
                k.key = kLeft;
                break;
            default:
                break;
            }
            // An unknown final byte is taken too, leaving kNone, so that it is not read as a key
            // of its own.
            i = j + 1;
            return k;
        }
    }
    k.key = kChar;
    k.ch = in[i++];
    return k;
}

const char* FormatName(int format) {
    // In the order of TFormat's values; a new format needs a name here and a higher bound below.
    static const char* names[] = {"ascii", "lowres", "highres", "mm", "uiof", "evdev"};
    return format >= 0 && format < 6 ? names[format] : "?";
}
}

int RunInteractive(TTablet& tablet, const std::string& description, const volatile bool* stop, std::string& error) {
    if (!isatty(STDIN_FILENO)) {
        error = "standard input is not a terminal: give a script with --script";
        return 1;
    }
    std::string received = "-";
    tablet.OnReceived = [&received](uint8_t b, const char* note) {
        char text[64];
        std::snprintf(text, sizeof text, "0x%02X%s%s", b, note ? " " : "", note ? note : "");
        received = text;
    };
    // Which keys press depends on the format: the program takes an ASCII
    // record's button character as a press only when it is odd.
    std::fprintf(stderr, "%s\r\narrows move (shift: x10), +/- step, %s, r release, h hold, s stream, q quit\r\n",
                 description.c_str(),
                 tablet.Format() == fmAscii ? "space, 1 or 3 press (2 and 4 move only)" : "space or 1-4 press");
    TRawKeyboard keyboard;
    long step = 10;
    bool streaming = false;
    // Held, every record carries button 1, as when a line is traced.
    bool held = false;
    // stop may be null. It is looked at once a round, so with no keys and no streaming it takes
    // effect within about 100 ms.
    while (!(stop && *stop)) {
        // One short line, so that it never wraps and scrolls in a narrow pane.
        std::fprintf(stderr, "\r\033[K%ld,%ld step %ld %s stream %s %s%s sent %lu got %.12s", tablet.X(), tablet.Y(),
                     step, FormatName(tablet.Format()), streaming ? "on " : "off",
                     tablet.OtherSideOpen() ? "open" : "closed", held ? " held" : "", tablet.RecordsSent(),
                     received.c_str());
        std::fflush(stderr);
        if (streaming) tablet.SendRecord(held ? 1 : 0);
        pollfd p{STDIN_FILENO, POLLIN, 0};
        // No wait while streaming, so that records go out back to back. A poll cut short by a
        // signal also lands here and goes round to the stop check.
        if (poll(&p, 1, streaming ? 0 : 100) <= 0) {
            tablet.TakeInput();
            continue;
        }
        char buffer[64];
        ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) continue;
        std::string in(buffer, size_t(n));
        for (size_t i = 0; i < in.size();) {
            TKeyPress k = NextKey(in, i);
            long d = k.shifted ? step * 10 : step;
            long x = tablet.X(), y = tablet.Y();
            switch (k.key) {
            case kUp:
                y += d;
                break;
            case kDown:
                y -= d;
                break;
            case kRight:
                x += d;
                break;
            case kLeft:
                x -= d;
                break;
            default:
                break;
            }
            if (k.key != kChar) {
                tablet.MoveTo(x, y);
                // While streaming, the next round sends the new position anyway.
                if (!streaming) tablet.SendRecord(held ? 1 : 0);
                continue;
            }
            switch (k.ch) {
            case '+':
            case '=':
                step = std::min(step * 2, 4096L);
                break;
            case '-':
                // Integer halving from 10 gives 5, 2, 1, and doubling back gives 2, 4, 8, so 10 is
                // not met again.
                step = std::max(step / 2, 1L);
                break;
            case ' ':
                tablet.SendRecord(1);
                break;
            case '1':
            case '2':
            case '3':
            case '4':
                tablet.SendRecord(k.ch - '0');
                break;
            case 'r':
                held = false;
                tablet.SendRecord(0);
                break;
            case 'h':
                // Sends nothing itself; the next arrow or streamed record carries the change.
                held = !held;
                break;
            case 's':
                streaming = !streaming;
                break;
            case 'q':
            case 3:
                std::fprintf(stderr, "\r\n");
                return 0;
            default:
                break;
            }
        }
    }
    std::fprintf(stderr, "\r\n");
    return 0;
}

}  // namespace tabletsim
