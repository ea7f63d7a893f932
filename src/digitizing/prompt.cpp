#include "digitizing/prompt.h"
#include <algorithm>
#include "digitizer/digitizer.h"
#include "digitizer/records.h"
#include "digitizer/serial_driver.h"
#include "digitizing/placement.h"
#include "digitizing/record_lines.h"
#include "digitizing/run_output.h"
#include "host/host.h"
#include "host/utf8.h"
#include "settings/settings.h"
#include "toolkit/modal.h"
#include "toolkit/owned_view.h"
#include "toolkit/statictext.h"
#include "toolkit/text.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/message_box.h"

uint16_t PointCounter = 0;
uint32_t LastPointTick = 0;
std::string CapturedText;
std::string ContourElevation;

namespace {
constexpr size_t titleMax = 80;
constexpr int textRow = 2;
}

void Beep() { Host().speaker->Beep(); }

TDigitizePrompt::TDigitizePrompt(const TRect& bounds, const std::string& title)
    : TDialog(bounds, CutUtf8(title, titleMax)) {
    LineWidth = uint8_t(std::max(size.x - 2, 0));
    CoordLine = new TStaticText(TRect(0, textRow, LineWidth, textRow + 1), "");
    CoordLine->options |= ofCenterX;
    Insert(CoordLine);
    LastPointTick = Host().ticks->Ticks();
}

void TDigitizePrompt::ShowCoordLine(const std::string& text) {
    int lead = LineWidth / 2 - int(TextWidth(text)) / 2 - 1;
    CoordLine->text.assign(size_t(std::max(lead, 0)), ' ');
    CoordLine->text += text;
    // The coordinate line stands over the instruction from now on.
    if (Children().back() != CoordLine) CoordLine->MakeFirst();
    DrawView();
}

void TDigitizePrompt::SetPromptText(const std::string& text) {
    if (PromptText) {
        Destroy(PromptText);
        PromptText = nullptr;
    }
    int h = int(TextWidth(text)) / 2, m = size.x / 2;
    PromptText = new TStaticText(TRect(m - h, textRow, m + h + 1, textRow + 1), text);
    Insert(PromptText);
    DrawView();
}

bool TDigitizePrompt::SpacedPress() {
    uint32_t now = Host().ticks->Ticks();
    if (int32_t(now - LastPointTick) < PointSpacingTicks) return false;
    LastPointTick = now;
    return true;
}

void TDigitizePrompt::ButtonPressed() {
    switch (helpCtx) {
    case hcCalibratePrompt:
    case hcNorthPrompt:
        if (!SpacedPress()) return;
        Beep();
        ++PointCounter;
        EndModal(cmOK);
        break;
    case hcOutcropsRun:
        if (!SpacedPress()) return;
        Beep();
        ++PointCounter;
        CapturedText = CoordText;
        EndModal(cmOK);
        break;
    case hcPointsRun:
        if (!SpacedPress()) return;
        Beep();
        ShowCoordLine(CoordText);
        WriteOutputLine(CoordText, true);
        break;
    case hcWellsRun:
    case hcPositionRun:
        Beep();
        CapturedText = CoordText;
        EndModal(cmOK);
        break;
    case hcLinesRun:
        ShowCoordLine(CoordText);
        WriteOutputLine(CoordText, false);
        break;
    case hcContoursRun:
        CapturedText = ContourRecordLine(CoordText, ContourElevation);
        ShowCoordLine(CoordText);
        WriteOutputLine(CapturedText, false);
        break;
    default:
        break;
    }
}

void TDigitizePrompt::EndOfLine() {
    ShowCoordLine("ENDLINE");
    if (WriteOutputLine("ENDLINE", true)) FlushOutputFile();
}

void TDigitizePrompt::HandleEvent(TEvent& event) {
    if (event.what == evBroadcast && event.message.command == cmButtonPressed) {
        // Only the prompt in front takes points: not while a box it raised
        // (an output error) or the help window stands over it.
        if ((state & sfModal) && ModalTop() == this) ButtonPressed();
        ClearEvent(event);
        return;
    }
    if (event.what == evKeyDown && event.keyDown.keyCode == kbEnter &&
        (helpCtx == hcLinesRun || helpCtx == hcContoursRun)) {
        EndOfLine();
        ClearEvent(event);
        return;
    }
    // The tablet gone: once every whole record it sent has been taken.
    if (event.what == evNothing && (state & sfModal) && SerialDeviceGone() && !RecordWaiting(Settings.Format)) {
        EndModal(cmTabletLost);
        return;
    }
    TDialog::HandleEvent(event);
}

namespace {
// The tablet is gone: its port is closed, so that the next run or F9
// opens it afresh once it is back, and the user is told.
void TabletLost() {
    if (AppServices()) AppServices()->HideCoords();
    AlertBox("ERROR!", "Digitizer disconnected.", cmOK, hcMessageBox);
}
}

uint16_t RunPrompt(int width, const std::string& title, uint16_t helpCtx, const std::string& text) {
    auto prompt = MakeOwnedView<TDigitizePrompt>(TRect(0, 0, width, 5), title);
    CurrentPrompt = prompt.get();
    prompt->helpCtx = helpCtx;
    if (!text.empty()) prompt->SetPromptText(text);
    PlacePrompt(prompt.get());
    uint16_t result = ExecOnDesktop(prompt.get());
    prompt.reset();
    CurrentPrompt = nullptr;
    if (result == cmTabletLost) TabletLost();
    return result == cmOK || result == cmTabletLost ? result : cmCancel;
}

void ResetPromptState() {
    PointCounter = 0;
    LastPointTick = 0;
    CapturedText.clear();
    ContourElevation.clear();
    CurrentPrompt = nullptr;
}
