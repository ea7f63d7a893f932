#pragma once
#include <functional>

// Work that goes on a piece at a time between events, such as the writing
// of an export: the application's idle step runs one piece a pass, and the
// loop does not sleep while there is more, so keys and the tablet are
// served as usual meanwhile. One piece must take no longer than a screen
// update. The piece returns whether there is more to do.
void SetBackgroundWork(std::function<bool()> piece);
void ClearBackgroundWork();
bool BackgroundWorkPending();
// Runs one piece, if there is work; called from the application's idle step.
void RunBackgroundWork();
