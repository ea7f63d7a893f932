/*
 * Shows the list's focused entry in the name line and in the information pane, which both act on
 * the cmFileFocused broadcast. The name line turns the entry into text to confirm, while the pane
 * keeps a copy and draws it through EntryRow. The pane fetches the directory and wildcard from its
 * dialog on every drawing, so it must be redrawn when they change.
 */
#include "toolkit/filedialog_parts.h"
#include <ctime>
#include "toolkit/filedialog.h"
#include "toolkit/text.h"

namespace {
// The month's name is English whatever the language: the program takes only
// the character set from the locale.
std::string TimeText(int64_t seconds) {
    time_t t = time_t(seconds);
    tm local{};
    if (!localtime_r(&t, &local)) return {};
    char text[40];
    // strftime returns 0 when the text does not fit, which gives an empty string here.
    return std::string(text, std::strftime(text, sizeof text, "%b %d, %Y  %I:%M%P", &local));
}

// s with blanks after it to the given width in cells.
std::string Padded(const std::string& s, int width) {
    // Blanks are counted in cells, not bytes. The lower bound of 0 keeps a text that is too wide
    // from turning into a huge unsigned count.
    return s + std::string(size_t(std::max(width - int(TextWidth(s)), 0)), ' ');
}
}

std::string PathRow(const std::string& path, int width) {
    int room = std::max(width - 2, 0);
    return Padded(" " + KeepTail(path, size_t(room)), width);
}

std::string EntryRow(const TSearchRec& entry, int width) {
    int room = std::max(width - 2, 0);
    if (entry.name.empty()) return Padded("", width);
    std::string name = entry.directory ? entry.name + "/" : entry.name;
    std::string info = entry.directory ? std::string() : std::to_string(entry.size);
    if (entry.time != 0) info += (info.empty() ? "" : "  ") + TimeText(entry.time);
    int infoWidth = int(TextWidth(info));
    // One cell separates name and info. At width 47, room is 45; with 27 cells of info the name
    // gets 17, so a longer one is cut to 16 cells and "…".
    int nameRoom = std::max(room - infoWidth - 1, 0);
    if (int(TextWidth(name)) > nameRoom) name = nameRoom > 0 ? CellSlice(name, 0, size_t(nameRoom - 1)) + "…" : "";
    std::string row = Padded(name, room - infoWidth) + info;
    return Padded(" " + CellSlice(row, 0, size_t(room)), width);
}

TFileInputLine::TFileInputLine(const TRect& bounds, size_t maxLen) : TInputLine(bounds, maxLen) {
    eventMask |= evBroadcast;
}

void TFileInputLine::HandleEvent(TEvent& event) {
    TInputLine::HandleEvent(event);
    // While the line is selected, the user's typing must not be overwritten.
    if (event.what != evBroadcast || event.message.command != cmFileFocused || (state & sfSelected)) return;
    const auto* entry = static_cast<const TSearchRec*>(event.message.infoPtr);
    if (!entry) return;
    auto* dialog = dynamic_cast<TFileDialog*>(owner);
    if (entry->directory) SetText(entry->name + "/" + (dialog ? dialog->wildCard : std::string("*")));
    else SetText(entry->name);
    // The event is not cleared, because the information pane needs the same broadcast.
    DrawView();
}

TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) { eventMask |= evBroadcast; }

const TPalette& TFileInfoPane::GetPalette() const {
    static const TPalette p = MakePalette({30});
    return p;
}

void TFileInfoPane::Draw() {
    auto* dialog = dynamic_cast<TFileDialog*>(owner);
    std::string path = dialog ? dialog->directory + dialog->wildCard : std::string();
    uint8_t color = uint8_t(GetColor(1));
    TDrawBuffer b(std::max(size.x, 1));
    for (int y = 0; y < size.y; ++y) {
        // The buffer is reused for each row, so the previous row's text has to be blanked out.
        b.MoveChar(0, U' ', color, size.x);
        if (y == 0) b.MoveStr(0, PathRow(path, size.x), color);
        else if (y == 1) b.MoveStr(0, EntryRow(fileBlock, size.x), color);
        WriteLine(0, y, size.x, 1, b);
    }
}

void TFileInfoPane::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmFileFocused && event.message.infoPtr) {
        // Copied, because the list's next reading replaces the entry that infoPtr points to.
        fileBlock = *static_cast<const TSearchRec*>(event.message.infoPtr);
        DrawView();
    }
}
