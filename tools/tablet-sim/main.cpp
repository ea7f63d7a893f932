// tablet-sim: a digitizing tablet on a pseudo-terminal, so that Vornel can be
// tried and tested without one. Prints the path of the terminal's end for
// the program (point VORNEL_COM1 at it, or use --link). In the input-event
// format it is a USB tablet instead: on a pseudo-terminal, a FIFO or, where
// /dev/uinput may be written, a virtual input device of the kernel's (point
// VORNEL_INPUT at it).
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "host/file_holders.h"
#include "tablet-sim/encoders.h"
#include "tablet-sim/interactive.h"
#include "tablet-sim/script.h"
#include "tablet-sim/tablet.h"

using namespace tabletsim;

namespace {
// The signal handler sets it and nothing in main clears it. The tablet, the script runner and the
// keyboard mode get a pointer to it and look at it as they go; volatile makes a waiting loop read
// memory again on every test.
volatile bool stopRequested = false;
// Written by the signal handler, so that a wait for the script's next line
// ends at once, whenever the signal comes.
int stopPipe[2] = {-1, -1};

// Keeps to what a signal handler may do: set a flag and call write, which is async-signal-safe.
// The flag goes first, so whoever the pipe wakes already finds it set. errno is put back because
// the signal may land between a failed call and the test of its errno. The result of the write is
// dropped: a full pipe is readable already, which is all the waiting side needs.
void OnSignal(int) {
    stopRequested = true;
    const int saved = errno;
    if (stopPipe[1] >= 0) (void)!write(stopPipe[1], "x", 1);
    errno = saved;
}

const char* Usage = "usage: tablet-sim [--format ascii|lowres|highres|mm|uiof|evdev] [--baud N] [--line 8N1]\n"
                    "                  [--rate N] [--link PATH | --fifo PATH | --uinput] [--script FILE|-]\n"
                    "Opens a pseudo-terminal, prints the path of its other end and speaks the\n"
                    "chosen record format on it at the pace of the chosen line. Without a\n"
                    "script it is driven from the keyboard:\n"
                    "  arrows move the puck (shift: ten steps), + and - double and halve the step,\n"
                    "  space sends button 1, 1 to 4 send that button, r a record without one,\n"
                    "  h holds button 1 in every record, s streams records, q quits.\n"
                    "Which buttons press: in the ascii format a record's button character is a\n"
                    "press only when it is odd, so 1 and 3 press and 2 and 4 only move the\n"
                    "puck; in the binary formats every button but 0 presses.\n"
                    "Positions: 0 up to what the format carries; the ascii format also takes\n"
                    "negative ones, down to -99999.\n"
                    "evdev speaks the kernel's input events (struct input_event) as a USB\n"
                    "tablet does, N records a second (--rate, default 200), X and Y 0..32767;\n"
                    "--fifo writes them to a FIFO made at PATH instead, --uinput makes a\n"
                    "virtual input device through /dev/uinput. Buttons: 1 the pen's tip,\n"
                    "2 and 3 its side buttons, 4..13 a puck's buttons; any of them presses.\n"
                    "Script commands, one a line: move X Y, press [BUTTON], release,\n"
                    "stream N [BUTTON [DX DY]] (the puck moving by DX, DY before each record),\n"
                    "text CHARACTERS (sent as they are, then CR), pause MS, wait-open, quit.\n";

// The defaults describe a 9600 baud 8N1 line. An empty link, fifo or script means the option was
// not given, and an empty script is what selects the keyboard.
struct TOptions {
    int format = fmAscii;
    long baud = 9600;
    int dataBits = 8, stopBits = 1;
    char parity = 'N';
    long rate = 200;
    bool uinput = false;
    std::string link, fifo, script;
};

// The index found is used as the fm number itself, so the list has to keep the order of those
// constants, and the loop's bound has to grow with it. An unknown name gives -1, which
// ParseOptions refuses.
int FormatByName(const std::string& name) {
    static const char* names[] = {"ascii", "lowres", "highres", "mm", "uiof", "evdev"};
    for (int i = 0; i < 6; ++i)
        if (name == names[i]) return i;
    return -1;
}

// Takes exactly three characters: data bits 5 to 8, a parity letter in either case, and 1 or 2
// stop bits. "7E2" gives 7, 'E' and 2; "9N1" and "8N" are refused. The options are touched only
// after every check has passed.
bool ParseLine(const std::string& text, TOptions& o) {
    if (text.size() != 3 || text[0] < '5' || text[0] > '8' || (text[2] != '1' && text[2] != '2')) return false;
    if (!std::strchr("NOEMSnoems", text[1])) return false;
    o.dataBits = text[0] - '0';
    o.parity = text[1];
    o.stopBits = text[2] - '0';
    return true;
}

bool ParseOptions(int argc, char** argv, TOptions& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that needs a value but stands last matches no branch below and ends in the
        // final else, so a lone "--baud" brings up the usage instead of reading past the
        // arguments.
        bool hasValue = i + 1 < argc;
        if (arg == "--format" && hasValue) {
            o.format = FormatByName(argv[++i]);
            if (o.format < 0) return false;
        } else if (arg == "--baud" && hasValue) {
            // strtol gives 0 for text without leading digits, so "--baud fast" is refused by the
            // same test as 0 and negative speeds.
            o.baud = std::strtol(argv[++i], nullptr, 10);
            if (o.baud <= 0) return false;
        } else if (arg == "--line" && hasValue) {
            if (!ParseLine(argv[++i], o)) return false;
        } else if (arg == "--link" && hasValue) {
            o.link = argv[++i];
        } else if (arg == "--fifo" && hasValue) {
            o.fifo = argv[++i];
        } else if (arg == "--uinput") {
            o.uinput = true;
        } else if (arg == "--rate" && hasValue) {
            o.rate = std::strtol(argv[++i], nullptr, 10);
            if (o.rate <= 0) return false;
        } else if (arg == "--script" && hasValue) {
            o.script = argv[++i];
        } else {
            return false;
        }
    }
    // The FIFO and the virtual device carry input events only, and are
    // links of their own.
    if ((!o.fifo.empty() || o.uinput) && o.format != fmEvdev) return false;
    // Without a FIFO every remaining combination is accepted, also --uinput with --link, which
    // then links to the device's node. With a FIFO, either of those two options is refused.
    return o.fifo.empty() || (!o.uinput && o.link.empty());
}

// A symbolic link to the terminal's end; an old link of that name is
// replaced, anything else there is left alone.
bool MakeLink(const std::string& link, const std::string& target) {
    // lstat looks at the link itself. stat would follow it and fail for one left pointing at a
    // terminal that is gone, and symlink would then fail because the name is taken.
    struct stat st;
    if (lstat(link.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            std::fprintf(stderr, "tablet-sim: %s exists and is not a link\n", link.c_str());
            return false;
        }
        unlink(link.c_str());
    }
    if (symlink(target.c_str(), link.c_str()) != 0) {
        std::fprintf(stderr, "tablet-sim: cannot make %s: %s\n", link.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// Removes the link only while it still points at this tablet's terminal, since another run may
// have replaced it with its own. readlink adds no terminating zero, so the string is built from
// the length it returns; a missing link gives -1 and nothing happens.
void RemoveLink(const std::string& link, const std::string& target) {
    char buffer[4096];
    ssize_t n = readlink(link.c_str(), buffer, sizeof buffer - 1);
    if (n > 0 && std::string(buffer, size_t(n)) == target) unlink(link.c_str());
}
}

int main(int argc, char** argv) {
    // Help is looked for before the options are parsed, because ParseOptions knows no --help and
    // would refuse it. It therefore wins even beside wrong options, and exits with 0 where those
    // exit with 2.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
    }
    TOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(Usage, stderr);
        return 2;
    }
    // Made before the handlers are installed, so a signal finds a pipe to write to. Non-blocking,
    // so that repeated signals cannot hang the handler on a full pipe.
    if (pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::fprintf(stderr, "tablet-sim: cannot make a pipe: %s\n", std::strerror(errno));
        return 1;
    }
    struct sigaction action {};
    // The other fields stay zero, without SA_RESTART, so a blocking read comes back with EINTR
    // instead of being resumed. The handler does not exit: main runs to its end, where the link is
    // removed and the tablet's destructor removes the FIFO.
    action.sa_handler = OnSignal;
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
    // Writing to a FIFO whose reader has gone then fails with EPIPE, which the tablet counts as
    // dropped bytes, instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);

    TTablet tablet(options.format, options.baud, BitsPerByte(options.dataBits, options.parity, options.stopBits));
    tablet.SetRecordRate(options.rate);
    tablet.SetStop(&stopRequested);
    std::string error;
    bool opened = !options.fifo.empty() ? tablet.OpenFifo(options.fifo, error)
        : options.uinput                ? tablet.OpenUinput(error)
                                        : tablet.Open(error);
    if (!opened) {
        std::fprintf(stderr, "tablet-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", tablet.SlavePath().c_str());
    // When stdout is a pipe it is buffered in full, and a program waiting to read the path would
    // not see it until exit.
    std::fflush(stdout);
    if (!options.link.empty() && !MakeLink(options.link, tablet.SlavePath())) return 1;

    int status;
    if (options.script.empty()) {
        std::string pace = options.format == fmEvdev ? std::to_string(options.rate) + " records/s"
                                                     : std::to_string(options.baud) + " baud";
        std::string description = "tablet on " + tablet.SlavePath() + ", " + pace;
        status = RunInteractive(tablet, description, &stopRequested, error);
    } else {
        // Runs inside the tablet's TakeInput, so it reports bytes while records are being sent or
        // a pause goes on. It writes to stderr, leaving stdout with nothing but the path.
        tablet.OnReceived = [](uint8_t b, const char* note) {
            std::fprintf(stderr, "tablet-sim: received 0x%02X%s%s\n", b, note ? ": " : "", note ? note : "");
        };
        // Owns the descriptor of a script file until RunScript has returned. Standard input is
        // passed as a bare number, so it is not closed here.
        TUniqueFd scriptFile;
        int fd = STDIN_FILENO;
        if (options.script != "-") {
            scriptFile.Reset(open(options.script.c_str(), O_RDONLY | O_CLOEXEC));
            fd = scriptFile.Get();
            if (!scriptFile) error = "cannot read " + options.script;
        }
        // error is still empty here unless the script could not be opened, so it decides whether
        // the script runs at all. The status is 1 for an unreadable script, 2 for a bad line.
        status = error.empty() ? RunScript(tablet, fd, stopPipe[0], &stopRequested, error) : 1;
        std::fprintf(stderr, "tablet-sim: %lu records sent\n", tablet.RecordsSent());
    }
    if (!error.empty()) std::fprintf(stderr, "tablet-sim: %s\n", error.c_str());
    if (tablet.BytesDropped() > 0)
        std::fprintf(stderr, "tablet-sim: %lu bytes could not be sent\n", tablet.BytesDropped());
    if (!options.link.empty()) RemoveLink(options.link, tablet.SlavePath());
    return status;
}
