#include "digitizing/run_output.h"
#include <deque>
#include "mapview/live_map.h"
#include "ui/app_services.h"
#include "ui/commands.h"

std::string OutputFileName;
TOutputFile OutputFile;

namespace {
// Lines that failed, oldest first, waiting for the disk.
std::deque<std::string> held;
// Where the map's picture of the run stood before each held line was drawn.
std::deque<TLayerPlace> heldPlaces;
size_t heldBytes = 0;
size_t lost = 0;
// A write failed since the failure was last told.
bool untold = false;

void ReportOutputError() {
    untold = false;
    if (AppServices()) AppServices()->Broadcast(cmOutputError);
}

// Writes the held lines in order; true once none is left.
bool WriteHeld() {
    while (!held.empty()) {
        if (!OutputFile.WriteLine(held.front())) return false;
        heldBytes -= held.front().size();
        held.pop_front();
        heldPlaces.pop_front();
    }
    return true;
}

// False when the line is lost past the bound.
bool Hold(const std::string& text, TLineKind kind) {
    if (kind == TLineKind::Kept && heldBytes + text.size() > HeldBytesMax) {
        ++lost;
        return false;
    }
    held.push_back(text);
    heldPlaces.push_back(MapRunPlace());
    heldBytes += text.size();
    return true;
}

void Forget() {
    held.clear();
    heldPlaces.clear();
    heldBytes = 0;
    lost = 0;
    untold = false;
}

std::string Lines(size_t n) { return std::to_string(n) + (n == 1 ? " line" : " lines"); }
}

bool OpenOutputFile() {
    Forget();
    return OutputFile.Open(OutputFileName);
}

bool CloseOutputFile() {
    // A run of lines or contours ended before the Enter that would have
    // told its failed writes: the lines the prompt showed since are not in
    // the file, and the user must hear it before leaving the run.
    bool heldWritten = WriteHeld();
    // The lines the disk never took are lost, so the map forgets them: it
    // shows what the file has.
    if (!heldWritten) MapRunBackTo(heldPlaces.front());
    if (!heldWritten || untold) ReportOutputError();
    Forget();
    return OutputFile.Close();
}

bool WriteOutputLine(const std::string& text, TLineKind kind) {
    bool written = WriteHeld() && OutputFile.WriteLine(text);
    bool kept = written;
    if (!written) {
        untold = true;
        // A line told at once is not kept, unless lines before it wait:
        // it must not pass them.
        if (kind != TLineKind::Told || !held.empty()) kept = Hold(text, kind);
    }
    // The map shows what the file has, or will have once the disk takes
    // what is held; not a line that is lost.
    if (kept) MapRunLine(text);
    if (kind == TLineKind::Kept) return written;
    if (untold) {
        ReportOutputError();
        return false;
    }
    return true;
}

void FlushOutputFile(bool tell) {
    if (!OutputFile.Sync() && tell) ReportOutputError();
}

size_t HeldLineCount() { return held.size(); }
size_t LostLineCount() { return lost; }

std::string OutputTroubleText() {
    if (held.empty() && lost == 0) return "";
    std::string text = "Write failed: ";
    if (!held.empty()) text += Lines(held.size()) + " held";
    if (!held.empty() && lost > 0) text += ", ";
    if (lost > 0) text += Lines(lost) + " lost";
    return text;
}

void ResetRunOutput() {
    (void)OutputFile.Close();
    OutputFileName.clear();
    Forget();
}
