#pragma once
#include <string_view>
#include <termios.h>

// The terminal driver's signal handling.
//
// A termination request (SIGTERM) or a hang-up (SIGHUP) asks the program to
// end as Alt-X ends it: the signal is noted and wakes the event wait, the
// program ends its runs and its exit steps, and leaves with 128 + the
// signal. A second one while the program is still ending ends it at once.
//
// Every other signal whose usual action ends the program - Ctrl-C sent from
// outside, SIGQUIT, the user and timer signals, the resource limits, a
// crash, the real-time signals - first puts the terminal back (the reset
// sequence, then the terminal modes the program found), and the program
// then ends as that signal ends it.
//
// A broken pipe (a printer command that ended early) ends nothing: the write
// fails with EPIPE and its caller says so. Programs started from here get
// the usual broken-pipe behaviour, since a caught signal is not inherited.
//
// A stop request (SIGTSTP) puts the terminal back before stopping; after
// SIGCONT the program's modes return and the driver is told to show its
// screen again. A resize (SIGWINCH) is noted. These wake the driver through
// a pipe that the event wait watches. Signals that were ignored when the
// program started (as nohup leaves SIGHUP) stay ignored.
namespace TerminalSignals {
// normal: the modes to give back; raw: the program's own modes.
void Install(const termios* normal, const termios* raw);
// What leaves the program's screen (at most 1 KiB is kept).
void SetResetSequence(std::string_view resetSequence);
void Uninstall();
bool Installed();
// Whether the program holds the terminal now (false around a shell): only
// then does a signal write the reset sequence or touch the modes.
void SetActive(bool active);
// The descriptor that becomes readable when a signal needs the driver.
int WakeFd();
// Each reports once what happened since it was last asked.
bool TakeResize();
bool TakeContinue();
// The signal that asked the program to end (SIGTERM or SIGHUP), or 0. It
// stays set after Uninstall, until the next Install.
int EndSignal();
// Asks the program to end as that signal asks it, but never ends it at once,
// and not at all when that signal was ignored at start (the driver's own
// use, when it finds its terminal gone).
void RequestEnd(int signal);
// Where the reset sequence goes (standard output until this is called, and
// after Uninstall): the driver's own descriptor on the terminal, which never
// blocks. A terminal that takes nothing of it for quietMs loses what it has
// not read of the screen instead, so that a signal never leaves the program
// hanging on a terminal that stopped reading.
void SetOutput(int fd, int quietMs);
// Puts the terminal back now; safe inside a signal handler.
void RestoreNow();
}
