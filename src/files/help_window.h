#pragma once
#include <cstdint>
#include <string>
#include "files/file_viewer.h"
#include "toolkit/dialog.h"

// Shows the one topic of the help file that covers a help context.
class THelpViewer : public TFileViewer {
public:
    THelpViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar, const std::string& fileName,
                uint16_t ctx);
    void ReadFile(const std::string& name) override;
    uint16_t HelpCtxOf;
};

// The modal "Help" window, as tall as its topic needs (at most 18 rows).
class THelpWindow : public TDialog {
public:
    THelpWindow(const std::string& fileName, uint16_t ctx);
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SizeLimits(TPoint& min, TPoint& max) override;
    THelpViewer* viewer = nullptr;
};

// The help window is open; a second help request does nothing.
extern bool HelpShowing;

// Shows the topic for ctx from the help file, modally over the whole screen.
void ShowHelp(uint16_t ctx, const std::string& helpFileName);
