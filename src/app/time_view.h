#pragma once
#include <string>
#include "toolkit/view.h"

// The clock at the right end of the menu-bar line, shown while the
// coordinate display is off.
class TTimeView : public TView {
public:
    explicit TTimeView(const TRect& bounds);
    void Draw() override;
    const TPalette& GetPalette() const override;
    // Reads the time of day and redraws when the second changed; the
    // event loop wakes for the next second.
    virtual void Update();
    // The ten-character 12-hour time text, such as " 1:05:09pm".
    static std::string TimeText(int hour, int minute, int second);
    const std::string& Text() const { return text; }

private:
    int minimumChange = 1;
    int lastShown[6] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    std::string text;
};
