#include "files/print_file.h"
#include <memory>
#include <string_view>
#include "files/text_lines.h"
#include "host/host.h"
#include "settings/settings.h"
#include "toolkit/critical.h"
#include "toolkit/desktop.h"
#include "toolkit/driver/driver.h"
#include "toolkit/modal.h"
#include "toolkit/owned_view.h"
#include "toolkit/program.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/file_name_dialog.h"
#include "ui/message_box.h"
#include "ui/prompt_window.h"

namespace {
constexpr std::string_view lineEnd = "\r\n";
constexpr std::string_view formFeed = "\f";

std::string PortName(uint16_t port) { return "LPT" + std::to_string(port + 1); }

// Sends the bytes; when the printer fails to take them, the critical-error
// question offers to try the rest again. False, with the reason, when the
// user cancels.
bool Send(TPrinterDevice& printer, std::string_view bytes, uint16_t port, std::string& reason) {
    for (;;) {
        size_t written = 0;
        if (printer.Write(bytes, written, reason)) return true;
        bytes.remove_prefix(std::min(written, bytes.size()));
        if (!CriticalErrorRetry("Cannot write to " + PortName(port) + ": " + reason)) return false;
    }
}

// A key stops printing after the line being sent; so does a request to end
// the program (a termination signal, the terminal closed), which must not
// wait for the rest of a long file.
bool StopAsked() {
    TProgram* app = TProgram::application;
    return app && (app->KeyWaiting() || app->EndAsked());
}

// While a print is under way, a request to end the program ends any wait
// for the printer at once.
struct TPrinterWaitEnd {
    TPrinterWaitEnd() { SetPrinterWaitEnd(ProgramEndAsked); }
    ~TPrinterWaitEnd() { SetPrinterWaitEnd({}); }
};
}

bool PrinterNotReady(uint16_t port) {
    uint8_t status = Host().printers->Status(port);
    return (status & (psTimeOut | psIoError | psOutOfPaper)) || !(status & psNotBusy);
}

void PrintFile(const std::string& wildCard) {
    if (Host().memory->LowMemory()) {
        if (AppServices()) AppServices()->OutOfMemory();
        return;
    }
    std::string name;
    if (!ChooseFileName(wildCard, "Select file to print:", "~N~ame", 1, name)) return;
    TTextReader file(name);
    // A line of gigabytes without a line end is read a buffer at a time;
    // a key or an end request stops it there too.
    file.StopWhen(StopAsked);
    if (name.empty() || !file.IsOpen()) {
        AlertBox("ERROR!", "Cannot open file " + name, cmOK, hcMessageBox);
        return;
    }
    uint16_t port = Settings.PrinterPort;
    std::string reason;
    std::unique_ptr<TPrinterDevice> printer;
    if (PrinterNotReady(port) || !(printer = Host().printers->Open(port, reason))) {
        AlertBox("PRINTER ERROR!", "Check for printer online.", cmOK, hcMessageBox);
        return;
    }
    TPrinterWaitEnd waitEnd;
    TDesktop* desk = TProgram::deskTop;
    TOwnedView<TPromptWindow> prompt = PromptWindow("Printing file...", "Hit any key to stop printing.");
    if (desk) desk->Insert(prompt.get());
    if (TProgram::application) TProgram::application->Flush();

    // Once the user has cancelled a failed write, printing stops there.
    bool stopped = false;
    std::string line;
    while (!stopped && !file.AtEnd() && !StopAsked()) {
        file.ReadLine(line);
        line += lineEnd;
        stopped = !Send(*printer, line, port, reason);
    }
    // The key that stopped printing has done its job: it is not a command
    // as well (Alt-X would end the program, F10 open the menu).
    if (TProgram::application) TProgram::application->DropWaitingKey();
    // The page is ejected however printing ended; after a cancelled error
    // the form feed is tried once, without asking again.
    if (stopped) {
        size_t written = 0;
        std::string ignored;
        (void)printer->Write(formFeed, written, ignored);
    } else {
        stopped = !Send(*printer, formFeed, port, reason);
    }
    prompt.reset();
    std::string closeReason;
    if (!printer->Close(closeReason) && !stopped) {
        stopped = true;
        reason = closeReason;
    }
    if (stopped) AlertBox("PRINTER ERROR!", "Printing stopped: " + reason, cmOK, hcMessageBox);
}
