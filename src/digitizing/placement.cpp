/*
 * Places the digitizing prompts and notes on the desktop; a note is shown before its holder is
 * returned to the caller.
 */
#include "digitizing/placement.h"
#include "ui/dialog_placement.h"
#include "ui/message_box.h"
#include "ui/note_window.h"

namespace {
constexpr int promptRowsDown = 3;
}

void PlacePrompt(TView* prompt) {
    CentreOnDesktop(prompt);
    PlaceDialogTop(prompt, promptRowsDown);
}

TOwnedView<TNoteWindow> ShowBottomNote(std::initializer_list<std::string> lines) {
    TNoteLines noteLines;
    uint8_t count = 0;
    // Lines beyond the capacity of noteLines are dropped, which keeps the index in range.
    for (const std::string& line : lines)
        if (count < noteLines.size()) noteLines[count++] = line;
    TOwnedView<TNoteWindow> note = NoteWindow(count, noteLines);
    ShowNoteNearBottom(note.get());
    return note;
}
