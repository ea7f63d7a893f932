#pragma once
#include <memory>
#include <string>
#include "files/text_lines.h"
#include "toolkit/scroller.h"
#include "toolkit/window.h"

// A read-only view of a text file's lines, scrolled by its bars.
class TFileViewer : public TScroller {
public:
    TFileViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar, const std::string& fileName);
    void Draw() override;
    void SetState(uint16_t aState, bool enable) override;
    // Reads the file into FileLines and sets the scroll limit.
    virtual void ReadFile(const std::string& name);

    std::unique_ptr<std::string> FileName;
    std::unique_ptr<TLineCollection> FileLines;

protected:
    // For viewers that read their file their own way once they are built.
    TFileViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar);
    // Rows to scroll through: the lines, and the note of a cut file.
    int RowCount() const;
    std::string CutNote() const;
    int maxWidth = 0;
};

// A desktop window holding one file viewer, numbered in turn.
class TFileWindow : public TWindow {
public:
    explicit TFileWindow(const std::string& fileName);
    ~TFileWindow() override;
};

// The number of the next viewer window; closing one gives its number back.
extern int16_t ViewerNumber;
// The last window arrangement was Tile (true) or Cascade (false); a new
// viewer window is arranged the same way.
extern bool TileMode;

// The View A File command: choose a file and open it in a new window.
void ViewFile(const std::string& wildCard);
// Opens a viewer window for the file on the desktop; false (after the
// message) when the file cannot be opened.
bool OpenViewerWindow(const std::string& name);
