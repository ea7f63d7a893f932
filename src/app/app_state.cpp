/*
 * Holds the application's shared view pointers and coordinate flag; the reset clears the pointers
 * without deleting anything.
 */
#include "app/app_state.h"

TTimeView* TimeView = nullptr;
TMemoryView* MemoryView = nullptr;
TDigitizer* CoordView = nullptr;
bool CoordsOff = true;
TTabletNotice* TabletNotice = nullptr;

void ResetAppState() {
    TimeView = nullptr;
    MemoryView = nullptr;
    CoordView = nullptr;
    CoordsOff = true;
    TabletNotice = nullptr;
}
