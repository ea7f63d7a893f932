#pragma once

class TDigitizer;
class TTimeView;
class TMemoryView;
class TTabletNotice;

// The application's companions.
extern TTimeView* TimeView;          // the clock, while the coordinate display is off
extern TMemoryView* MemoryView;      // the free-memory figure, only with /D
extern TDigitizer* CoordView;        // the coordinate display, which is also the open tablet
extern bool CoordsOff;               // the coordinate display is off
extern TTabletNotice* TabletNotice;  // what the tablet's line lost, beside the coordinates

void ResetAppState();
