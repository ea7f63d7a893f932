#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "toolkit/collection.h"
#include "toolkit/listviewer.h"

// One entry of the file list.
struct TSearchRec {
    std::string name;  // without directory; ".." for the parent
    bool directory = false;
    uint64_t size = 0;  // bytes
    int64_t time = 0;   // last change, seconds since 1970 (0: unknown)
};

// The entries the file list shows for a directory: the
// files whose names match wildCard (case ignored, DOS style: "*.*" takes
// names with and without a dot), sorted by name without regard to case,
// then "..", unless dir is the root, then the subdirectories, sorted.
// Names beginning with a dot are Linux's hidden files: they are left out
// unless the wildcard itself begins with a dot. At most limit entries are
// kept; false when the directory held more. A directory that cannot be
// read gives just "..".
[[nodiscard]] bool ReadFileEntries(const std::string& dir, const std::string& wildCard, int limit,
                                   std::vector<TSearchRec>& entries);

// The file dialog's list: two columns scrolled by a horizontal bar,
// directories shown with a trailing '/'. Focusing an entry broadcasts
// cmFileFocused with the entry to the owner; a double click (or Space)
// broadcasts cmFileDoubleClicked.
class TFileList : public TListViewer {
public:
    TFileList(const TRect& bounds, TScrollBar* scrollBar);
    std::string GetText(int item, int maxChars) override;
    void FocusItem(int item) override;
    void SelectItem(int item) override;
    // Reads the entries anew; a directory over the limit shows "Too many
    // files." and the list keeps the entries read until then.
    void ReadDirectory(const std::string& dir, const std::string& wildCard);
    const TSearchRec* Entry(int item) const;
    const std::vector<TSearchRec>& Entries() const { return entries; }

    int limit = maxCollectionSize;

private:
    std::vector<TSearchRec> entries;
};
