/*
 * Keeps the stack of modal views and the flag that asks their runs to end. The stack holds plain
 * pointers and owns no view.
 */
#include "toolkit/modal.h"
#include <cstddef>
#include <vector>

namespace {
std::vector<TView*> modalStack;
bool endOfRuns = false;
}

TView* ModalTop() { return modalStack.empty() ? nullptr : modalStack.back(); }
TView* ModalBelow(const TView* v) {
    // Stops at index 1, since the outermost run has nothing beneath it.
    for (size_t i = modalStack.size(); i-- > 1;)
        if (modalStack[i] == v) return modalStack[i - 1];
    return nullptr;
}
void PushModal(TView* v) { modalStack.push_back(v); }
void PopModal(TView* v) {
    // Searches from the innermost end and removes one entry, so a view that is not on the stack
    // changes nothing.
    for (auto it = modalStack.end(); it != modalStack.begin();) {
        --it;
        if (*it == v) {
            modalStack.erase(it);
            return;
        }
    }
}

void ClearModalRuns() { modalStack.clear(); }

void RequestEndOfRuns() { endOfRuns = true; }
bool EndOfRunsRequested() { return endOfRuns; }
void ClearEndOfRuns() { endOfRuns = false; }
