#pragma once
#include <gtest/gtest.h>
#include <csignal>
#include <ostream>
#include <string>
#include <vector>

// The signals that end a program when it does nothing about them, each
// with the way it ends this one, for the runs of the real program.
enum class TEnding {
    bySignal,    // the terminal put back, then the signal's own end
    exitStatus,  // ended as Alt-X ends it, exit status 128 + the signal
    notAtAll,    // ignored: the program goes on
};

struct TSignalRun {
    int number;
    std::string name;
    TEnding ending;
};

inline void PrintTo(const TSignalRun& c, std::ostream* os) { *os << c.name << " (" << c.number << ")"; }

inline std::string SignalRunName(const ::testing::TestParamInfo<TSignalRun>& info) { return info.param.name; }

inline std::vector<TSignalRun> TerminatingSignals() {
    std::vector<TSignalRun> runs = {
        {SIGTERM, "SIGTERM", TEnding::exitStatus},   {SIGHUP, "SIGHUP", TEnding::exitStatus},
        {SIGPIPE, "SIGPIPE", TEnding::notAtAll},     {SIGINT, "SIGINT", TEnding::bySignal},
        {SIGQUIT, "SIGQUIT", TEnding::bySignal},     {SIGUSR1, "SIGUSR1", TEnding::bySignal},
        {SIGUSR2, "SIGUSR2", TEnding::bySignal},     {SIGALRM, "SIGALRM", TEnding::bySignal},
        {SIGXFSZ, "SIGXFSZ", TEnding::notAtAll},     {SIGXCPU, "SIGXCPU", TEnding::bySignal},
        {SIGTRAP, "SIGTRAP", TEnding::bySignal},     {SIGSYS, "SIGSYS", TEnding::bySignal},
        {SIGVTALRM, "SIGVTALRM", TEnding::bySignal}, {SIGPROF, "SIGPROF", TEnding::bySignal},
        {SIGIO, "SIGIO", TEnding::bySignal},         {SIGABRT, "SIGABRT", TEnding::bySignal},
        {SIGSEGV, "SIGSEGV", TEnding::bySignal},     {SIGBUS, "SIGBUS", TEnding::bySignal},
        {SIGFPE, "SIGFPE", TEnding::bySignal},       {SIGILL, "SIGILL", TEnding::bySignal},
#ifdef SIGSTKFLT
        {SIGSTKFLT, "SIGSTKFLT", TEnding::bySignal},
#endif
#ifdef SIGPWR
        {SIGPWR, "SIGPWR", TEnding::bySignal},
#endif
    };
    runs.push_back({SIGRTMIN, "SIGRTMIN", TEnding::bySignal});
    runs.push_back({SIGRTMIN + 5, "SIGRTMINplus5", TEnding::bySignal});
    runs.push_back({SIGRTMAX, "SIGRTMAX", TEnding::bySignal});
    return runs;
}
