#include "digitizing/prompt.h"
#include <algorithm>
#include "digitizer/digitizer.h"
#include "digitizer/input_choice.h"
#include "digitizer/records.h"
#include "digitizer/serial_driver.h"
#include "digitizing/placement.h"
#include "digitizing/record_lines.h"
#include "digitizing/run_output.h"
#include "host/host.h"
#include "host/utf8.h"
#include "mapview/live_map.h"
#include "mapview/map_placement.h"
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
constexpr int outputNoticeRow = 1, textRow = 2, tabletNoticeRow = 3;
// The tick of the last refusal's beep: a button held where there is no
// position beeps now and then, not for every record.
uint32_t lastRefusalBeep = 0;
bool refusalBeeped = false;

TStaticText* NoticeRow(int width, int row) {
    auto* notice = new TStaticText(TRect(0, row, width, row + 1), "");
    notice->options |= ofCenterX;
    return notice;
}
}

void Beep() { Host().speaker->Beep(); }

TDigitizePrompt::TDigitizePrompt(const TRect& bounds, const std::string& title)
    : TDialog(bounds, CutUtf8(title, titleMax)) {
    LineWidth = uint8_t(std::max(size.x - 2, 0));
    CoordLine = new TStaticText(TRect(0, textRow, LineWidth, textRow + 1), "");
    CoordLine->options |= ofCenterX;
    Insert(CoordLine);
    OutputNotice = NoticeRow(LineWidth, outputNoticeRow);
    Insert(OutputNotice);
    TabletNotice = NoticeRow(LineWidth, tabletNoticeRow);
    Insert(TabletNotice);
    ShowNotices();
    LastPointTick = Host().ticks->Ticks();
}

void TDigitizePrompt::ShowNotice(TStaticText* notice, const std::string& text) {
    // Centred on its row, as the static text centres a line that begins
    // with ETX.
    std::string shown = text.empty() ? "" : "\x03" + CutUtf8(text, LineWidth);
    if (notice->text == shown) return;
    notice->text = shown;
    notice->DrawView();
}

void TDigitizePrompt::ShowNotices() {
    ShowNotice(OutputNotice, OutputTroubleText());
    ShowNotice(TabletNotice, TabletTroubleText(LineWidth));
}

void TDigitizePrompt::ShowCoordLine(const std::string& text) {
    int lead = LineWidth / 2 - int(TextWidth(text)) / 2 - 1;
    CoordLine->text.assign(size_t(std::max(lead, 0)), ' ');
    CoordLine->text += text;
    // The coordinate line stands over the instruction from now on: the
    // prompt is drawn anew once, and after that only the line, as each
    // record of a stream changes it.
    if (Children().back() != CoordLine) {
        CoordLine->MakeFirst();
        DrawView();
    } else {
        CoordLine->DrawView();
    }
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

void TDigitizePrompt::RefusePress() {
    uint32_t now = Host().ticks->Ticks();
    if (!refusalBeeped || int32_t(now - lastRefusalBeep) >= PointSpacingTicks) {
        Beep();
        lastRefusalBeep = now;
        refusalBeeped = true;
    }
    ShowCoordLine(NoPositionRefusal);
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
        // The strike line's ends are taken as tablet positions; only the
        // centre is written in map coordinates.
        if (PointCounter == 0 && !MapPositionKnown) return RefusePress();
        Beep();
        ++PointCounter;
        CapturedText = CoordText;
        EndModal(cmOK);
        break;
    case hcPointsRun:
        if (!SpacedPress()) return;
        if (!MapPositionKnown) return RefusePress();
        Beep();
        ShowCoordLine(CoordText);
        WriteOutputLine(CoordText, TLineKind::Told);
        break;
    case hcWellsRun:
    case hcPositionRun:
        if (!MapPositionKnown) return RefusePress();
        Beep();
        CapturedText = CoordText;
        EndModal(cmOK);
        break;
    case hcLinesRun:
        if (!MapPositionKnown) return RefusePress();
        ShowCoordLine(CoordText);
        WriteOutputLine(CoordText, TLineKind::Kept);
        ShowNotices();
        break;
    case hcContoursRun:
        if (!MapPositionKnown) return RefusePress();
        CapturedText = ContourRecordLine(CoordText, ContourElevation);
        ShowCoordLine(CoordText);
        WriteOutputLine(CapturedText, TLineKind::Kept);
        ShowNotices();
        break;
    default:
        break;
    }
}

// The one sync of a lines run: Enter asks for the segment to be on the
// disk, and waits for it, once every line is in the file. A failure
// already told is not told twice.
void TDigitizePrompt::EndOfLine() {
    ShowCoordLine("ENDLINE");
    bool told = !WriteOutputLine("ENDLINE", TLineKind::KeptAndTold);
    ShowNotices();
    if (HeldLineCount() == 0) FlushOutputFile(!told);
}

bool TDigitizePrompt::TakesPointsNow() {
    TView* top = ModalTop();
    return top == this || (top && top->helpCtx == hcHelpWindow && ModalBelow(top) == this);
}

void TDigitizePrompt::HandleEvent(TEvent& event) {
    if (event.what == evBroadcast && event.message.command == cmButtonPressed) {
        // Only the prompt in front takes points, and the prompt under the
        // help window the user opened over it, since reading its help must
        // not lose what the tablet records meanwhile; not while a box it
        // raised (an output error, a data-entry dialog) stands over it.
        if ((state & sfModal) && TakesPointsNow()) ButtonPressed();
        ClearEvent(event);
        return;
    }
    if ((state & sfModal) && PassToLiveMap(event)) return;
    if (event.what == evKeyDown && event.keyDown.keyCode == kbEnter &&
        (helpCtx == hcLinesRun || helpCtx == hcContoursRun)) {
        EndOfLine();
        ClearEvent(event);
        return;
    }
    if (event.what == evNothing && (state & sfModal)) {
        // The tablet gone: once every whole record it sent has been taken.
        if (TabletGone() && !RecordWaiting(ActiveFormat())) {
            EndModal(cmTabletLost);
            return;
        }
        ShowNotices();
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
    uint16_t result;
    {
        TLiveMapBeside map(prompt.get());
        result = ExecOnDesktop(prompt.get());
    }
    prompt.reset();
    CurrentPrompt = nullptr;
    if (result == cmTabletLost) TabletLost();
    return result == cmOK || result == cmTabletLost ? result : cmCancel;
}

void ResetPromptState() {
    lastRefusalBeep = 0;
    refusalBeeped = false;
    PointCounter = 0;
    LastPointTick = 0;
    CapturedText.clear();
    ContourElevation.clear();
    CurrentPrompt = nullptr;
}
