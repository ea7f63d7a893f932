#include "app/run.h"
#include <exception>
#include <iostream>
#include <string>
#include <vector>
#include "app/digitizer_app.h"
#include "app/export_command_line.h"
#include "app/startup.h"
#include "toolkit/driver/terminal.h"
#include "toolkit/driver/terminal_signals.h"

int RunVornel(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    if (!ShellStartup(ExecutablePath(argc > 0 ? argv[0] : "vornel"), args, std::cout)) return 0;
    // The export needs no terminal: it runs before the screen is taken.
    if (IsExportCommand(args)) return RunExportCommand(args, std::cout, std::cerr);
    // A copy started from the program's own shell says so before it takes the screen.
    if (CheckResident(std::cout)) return 0;
    try {
        TTerminalDriver driver;
        TDigitizerApp app(driver);
        app.Init(args);
        app.Run();
        app.Done();
    } catch (const std::exception& e) {
        // Without a terminal there is nothing to show the screen on: the
        // program could not run, and says so to whoever started it.
        std::cerr << "vornel: " << e.what() << "\n";
        return 1;
    }
    // Ended by a termination request or a hang-up, after the same exit
    // steps as Alt-X: the shell's usual status for that signal.
    if (int sig = TerminalSignals::EndSignal()) return 128 + sig;
    return 0;
}
