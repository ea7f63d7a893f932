#include "digitizing/run_output.h"
#include "ui/app_services.h"
#include "ui/commands.h"

std::string OutputFileName;
TOutputFile OutputFile;

namespace {
bool failurePending = false;

void ReportOutputError() {
    if (AppServices()) AppServices()->Broadcast(cmOutputError);
}
}

bool OpenOutputFile() {
    failurePending = false;
    return OutputFile.Open(OutputFileName);
}

bool CloseOutputFile() {
    // A run of lines or contours ended before the Enter that would have
    // told its failed writes: the lines the prompt showed since are not in
    // the file, and the user must hear it before leaving the run.
    if (failurePending) {
        failurePending = false;
        ReportOutputError();
    }
    return OutputFile.Close();
}

bool WriteOutputLine(const std::string& text, bool report) {
    if (!report) {
        if (!failurePending && !OutputFile.WriteLine(text)) failurePending = true;
        return !failurePending;
    }
    bool written = OutputFile.WriteLine(text);
    if (written && !failurePending) return true;
    failurePending = false;
    ReportOutputError();
    return false;
}

void FlushOutputFile() {
    if (!OutputFile.Sync()) ReportOutputError();
}

void ResetRunOutput() {
    (void)OutputFile.Close();
    OutputFileName.clear();
    failurePending = false;
}
