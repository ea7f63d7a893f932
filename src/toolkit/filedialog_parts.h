#pragma once
#include <string>
#include "toolkit/filedialog_list.h"
#include "toolkit/inputline.h"

// The file dialog's name line. While it does not have the focus it follows
// the list: a focused file shows its name, a directory its name with '/'
// and the dialog's wildcard, so that confirming it changes into it.
class TFileInputLine : public TInputLine {
public:
    TFileInputLine(const TRect& bounds, size_t maxLen);
    void HandleEvent(TEvent& event) override;
};

// The two rows under the file list: the directory with the wildcard, and
// the focused entry's name, size and time of its last change.
class TFileInfoPane : public TView {
public:
    explicit TFileInfoPane(const TRect& bounds);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;

    TSearchRec fileBlock;
};

// The pane's rows as text of exactly width cells (one blank at each end).
// A path too long for the row keeps its end, after "…". The entry's row
// has the name on the left and, on the right, the size (files only), the
// date and the time, as "1234  Jan 05, 2024  03:07pm"; a long name is cut
// with "…" before them. An entry without a name gives a blank row.
std::string PathRow(const std::string& path, int width);
std::string EntryRow(const TSearchRec& entry, int width);
