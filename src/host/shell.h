#pragma once
#include <string>
#include <vector>

// Runs the command interpreter for the DOS shell command.
class TShellRunner {
public:
    virtual ~TShellRunner() = default;
    // Runs program with an empty command line, with the resident marker in
    // its environment only, and waits for it. A program that cannot be
    // started is not reported: the caller simply carries on.
    virtual void Run(const std::string& program) = 0;
};

// $COMSPEC when set, else $SHELL, else /bin/sh.
std::string CommandInterpreter();

class THostShell : public TShellRunner {
public:
    void Run(const std::string& program) override;
};

// A test's shell: it records what it was asked to run.
class TRecordingShell : public TShellRunner {
public:
    void Run(const std::string& program) override { runs.push_back(program); }
    std::vector<std::string> runs;
};
