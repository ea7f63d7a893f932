#include "digitizing/placement.h"
#include "toolkit/desktop.h"
#include "toolkit/program.h"
#include "ui/note_window.h"

namespace {
constexpr int promptRowsBelow = 3;
constexpr int bottomMargin = 2;
}

void PlaceNearTop(TView* view, int rowsBelow) {
    TDesktop* desk = TProgram::deskTop;
    if (!desk) return;
    int rows = TProgram::application ? TProgram::application->size.y : 0;
    if (rows >= tallScreenRows) {
        desk->Centre(view, ofCentered);
        return;
    }
    desk->Centre(view, ofCenterX);
    view->origin.y = desk->origin.y + rowsBelow;
}

void PlaceAtBottom(TView* view) {
    TDesktop* desk = TProgram::deskTop;
    if (!desk) return;
    desk->Centre(view, ofCenterX);
    view->origin.y = desk->size.y - view->size.y - bottomMargin;
}

void PlacePrompt(TView* prompt) { PlaceNearTop(prompt, promptRowsBelow); }

TNoteWindow* ShowBottomNote(std::initializer_list<std::string> lines) {
    TNoteLines noteLines;
    uint8_t count = 0;
    for (const std::string& line : lines)
        if (count < noteLines.size()) noteLines[count++] = line;
    TNoteWindow* note = NoteWindow(count, noteLines);
    PlaceAtBottom(note);
    if (TProgram::deskTop) TProgram::deskTop->Insert(note);
    return note;
}

void RemoveNote(TNoteWindow* note) {
    if (!note) return;
    if (note->owner) note->owner->Remove(note);
    delete note;
}
