#pragma once
#include <cstdint>
#include <string>
#include "toolkit/dialog.h"

class TStaticText;

// The small window a calibration or digitizing run shows while it waits for
// the tablet. Button presses reach it as the broadcast cmButtonPressed
// (while it is CurrentPrompt); what a press does depends on its help
// context, the kind of run. Keys and the mouse are served as in any dialog
// meanwhile: Esc, F3 and the close box cancel, F1 shows help, and in line
// and contour runs Enter ends the line segment. The keys of the Map window
// ('+', '-', the arrows, Home) and the wheel over it go to that window.
class TDigitizePrompt : public TDialog {
public:
    // The first 80 characters of the title are used.
    TDigitizePrompt(const TRect& bounds, const std::string& title);
    void HandleEvent(TEvent& event) override;
    // Shows text centred on the coordinate line (over the instruction).
    void ShowCoordLine(const std::string& text);
    // Replaces the instruction, centred on the same row.
    void SetPromptText(const std::string& text);

    // Brings the two notice rows up to date: above the coordinate line what
    // the output file could not take, below it what the tablet's line lost
    // (unreadable records, lost bytes).
    void ShowNotices();

    TStaticText* CoordLine = nullptr;
    TStaticText* PromptText = nullptr;
    TStaticText* OutputNotice = nullptr;
    TStaticText* TabletNotice = nullptr;
    uint8_t LineWidth = 0;

private:
    void ButtonPressed();
    // Whether a press now is the prompt's to take.
    bool TakesPointsNow();
    void EndOfLine();
    bool SpacedPress();
    // A press where the calibration gives no map position: nothing is
    // recorded, and the user hears and reads why.
    void RefusePress();
    void ShowNotice(TStaticText* notice, const std::string& text);
};

// What the prompt shows for a press with no map position.
constexpr const char* NoPositionRefusal = "No map position - not recorded.";

// Points taken in the current calibration or outcrop, 0 to 4.
extern uint16_t PointCounter;
// Tick count at which the prompt opened or last took a point.
extern uint32_t LastPointTick;
// The coordinate text (or contour line) taken at the last press.
extern std::string CapturedText;
// The elevation text of the current contour run.
extern std::string ContourElevation;

// Ticks a press must follow the previous one (or the prompt's opening) in
// the runs that take one point per press.
constexpr int32_t PointSpacingTicks = 10;

// The 2000 Hz, 50 ms tone of an accepted point.
void Beep();

// Opens a prompt of width x 5 with the title and the instruction (none when
// empty) as CurrentPrompt, in the place prompts go, with the live Map window
// beside it, runs it and disposes of it. The result: cmOK when it ended for a point, cmTabletLost when the
// tablet went away (the port is closed and the user told), else cmCancel.
uint16_t RunPrompt(int width, const std::string& title, uint16_t helpCtx, const std::string& text = "");

// The shared variables back at their start values.
void ResetPromptState();
