#pragma once
#include <vector>
#include "toolkit/geometry.h"

class TView;

// Where the live Map window stands while a prompt waits for the tablet:
// never over the prompt (nor its shadow). It takes the largest area beside
// or below the prompt that leaves the notes on the desktop free too; where
// none is large enough to draw in (on 80 x 24 there is no such room), it
// takes the rows under the prompt, over the notes. All rectangles are in
// the desktop's cells.
TRect MapBoundsBeside(const TRect& desktop, const TRect& prompt, const std::vector<TRect>& notes);

// Every calibration and run shows the live Map window while its prompt
// waits: opened when it is closed (unless memory is low, or the setup's
// companion file says "map.runs = off"), beside the prompt
// (placed on the desktop but not yet run) and in front of the notes. While
// the prompt waits the map keeps to its place beside it, also when the
// terminal changes size. The prompt outlives this.
class TLiveMapBeside {
public:
    explicit TLiveMapBeside(const TView* prompt);
    ~TLiveMapBeside();
    TLiveMapBeside(const TLiveMapBeside&) = delete;
    TLiveMapBeside& operator=(const TLiveMapBeside&) = delete;
};

// Moves the live Map window, if it is open, beside the prompt.
void PlaceLiveMapBeside(const TView* prompt);
