#include "ui/background_work.h"

namespace {
std::function<bool()> work;
}

void SetBackgroundWork(std::function<bool()> piece) { work = std::move(piece); }

void ClearBackgroundWork() { work = nullptr; }

bool BackgroundWorkPending() { return static_cast<bool>(work); }

void RunBackgroundWork() {
    if (!work) return;
    // The piece may set new work or clear it: it runs from a copy.
    std::function<bool()> piece = work;
    if (!piece()) work = nullptr;
}
