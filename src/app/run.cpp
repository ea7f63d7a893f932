#include "app/run.h"
#include <exception>
#include <iostream>
#include <string>
#include <vector>
#include "app/digitizer_app.h"
#include "app/startup.h"
#include "toolkit/driver/terminal.h"

int RunVornel(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    if (!ShellStartup(ExecutablePath(argc > 0 ? argv[0] : "vornel"), args, std::cout)) return 0;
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
    return 0;
}
