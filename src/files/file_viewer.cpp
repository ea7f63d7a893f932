#include "files/file_viewer.h"
#include "host/host.h"
#include "toolkit/desktop.h"
#include "toolkit/owned_view.h"
#include "toolkit/program.h"
#include "toolkit/scrollbar.h"
#include "toolkit/text.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/file_name_dialog.h"
#include "ui/message_box.h"

int16_t ViewerNumber = 1;
bool TileMode = false;

namespace {
bool LowMemory() { return Host().memory->LowMemory(); }

void OutOfMemory() {
    if (AppServices()) AppServices()->OutOfMemory();
}
}

TFileViewer::TFileViewer(const TRect& bounds, TScrollBar* h, TScrollBar* v) : TScroller(bounds, h, v) {
    growMode = gfGrowHiX | gfGrowHiY;
}

TFileViewer::TFileViewer(const TRect& bounds, TScrollBar* h, TScrollBar* v, const std::string& fileName)
    : TFileViewer(bounds, h, v) {
    ReadFile(fileName);
}

void TFileViewer::ReadFile(const std::string& name) {
    FileName = std::make_unique<std::string>(name);
    FileLines = std::make_unique<TLineCollection>(100, 25);
    // A request to end the program (a termination signal, the terminal closed)
    // stops the reading of a huge file rather than wait for its end. The
    // window opens only for a file that could be opened; one gone since
    // shows no lines.
    (void)ReadTextLines(name, *FileLines, maxWidth, LowMemory, ProgramEndAsked);
    if (FileLines->Cut) maxWidth = std::max(maxWidth, int(TextWidth(CutNote())));
    SetLimit(maxWidth, RowCount());
}

// A file that did not fit says so on a last row of its own, so nobody
// takes its last line shown for the end of the file.
std::string TFileViewer::CutNote() const {
    std::string digits = std::to_string(FileLines ? FileLines->Count() : 0), n;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) n += ',';
        n += digits[i];
    }
    return "... file cut at " + n + " lines";
}

int TFileViewer::RowCount() const {
    if (!FileLines) return 0;
    return FileLines->Count() + (FileLines->Cut ? 1 : 0);
}

void TFileViewer::Draw() {
    uint8_t color = uint8_t(GetColor(1));
    TDrawBuffer b(size.x > 0 ? size.x : 1);
    for (int y = 0; y < size.y; ++y) {
        b.MoveChar(0, U' ', color, size.x);
        int line = delta.y + y;
        const std::string* shown = nullptr;
        std::string note;
        if (FileLines && line < FileLines->Count()) shown = FileLines->At(line).get();
        else if (FileLines && FileLines->Cut && line == FileLines->Count()) shown = &(note = CutNote());
        if (shown) {
            // Control bytes show as their code page 437 glyphs.
            std::u32string chars = DecodeUtf8(*shown);
            for (char32_t& c : chars)
                if (c < 32 || c == 127) c = Cp437ToUnicode(uint8_t(c));
            b.MoveStr(0, CellSlice(EncodeUtf8(chars), size_t(delta.x), size_t(size.x)), 0, size_t(size.x));
        }
        WriteLine(0, y, size.x, 1, b);
    }
}

void TFileViewer::SetState(uint16_t aState, bool enable) {
    TScroller::SetState(aState, enable);
    if ((aState & sfExposed) && enable) SetLimit(maxWidth, RowCount());
}

TFileWindow::TFileWindow(const std::string& fileName) : TWindow(TRect(0, 0, 60, 15), fileName, ViewerNumber) {
    options |= ofCentered;
    ++ViewerNumber;
    TRect r = GetExtent();
    r.Grow(-1, -1);
    Insert(new TFileViewer(r, StandardScrollBar(sbHorizontal | sbHandleKeyboard),
                           StandardScrollBar(sbVertical | sbHandleKeyboard), fileName));
}

TFileWindow::~TFileWindow() { --ViewerNumber; }

bool OpenViewerWindow(const std::string& name) {
    if (!CanOpenTextFile(name)) {
        AlertBox("ERROR!", "Cannot open file " + name, cmOK, hcMessageBox);
        return false;
    }
    auto w = MakeOwnedView<TFileWindow>(name);
    w->helpCtx = hcViewer;
    w->options |= ofTileable;
    if (LowMemory()) {
        OutOfMemory();
        return false;
    }
    TDesktop* desk = TProgram::deskTop;
    desk->Lock();
    // The desktop keeps the window from here on.
    desk->Insert(w.release());
    if (TileMode) desk->Tile(desk->GetExtent());
    else desk->Cascade(desk->GetExtent());
    desk->Unlock();
    return true;
}

void ViewFile(const std::string& wildCard) {
    if (LowMemory()) {
        OutOfMemory();
        return;
    }
    std::string name;
    if (!ChooseFileName(wildCard, "Select file to view:", "~N~ame", 1, name)) return;
    OpenViewerWindow(name);
}
