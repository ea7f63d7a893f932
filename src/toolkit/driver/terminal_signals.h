#pragma once
#include <string_view>
#include <termios.h>

// The terminal driver's signal handling. Whatever ends the program - a
// termination request, a hang-up, Ctrl-C sent from outside, a crash - first
// puts the terminal back (the reset sequence, then the terminal modes the
// program found), and the program then ends as that signal ends it. A stop
// request (SIGTSTP) puts the terminal back before stopping; after SIGCONT
// the program's modes return and the driver is told to show its screen
// again. A resize (SIGWINCH) is noted. Both wake the driver through a pipe
// that the event wait watches. Signals that were ignored when the program
// started (as nohup leaves SIGHUP) stay ignored.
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
// Puts the terminal back now; safe inside a signal handler.
void RestoreNow();
}
