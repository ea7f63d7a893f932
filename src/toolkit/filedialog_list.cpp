/*
 * Reads a directory into sorted entries and shows them in a list that reports to its owner by
 * broadcast. ReadDirectory fills the entries through ReadFileEntries, resets the position and
 * focuses the first entry. FocusItem and SelectItem send a pointer into the entries, which the
 * next read replaces, so a receiver must copy what it wants to keep.
 */
#include "toolkit/filedialog_list.h"
#include <sys/stat.h>
#include <algorithm>
#include "host/file_paths.h"
#include "toolkit/group.h"
#include "toolkit/msgbox.h"
#include "toolkit/text.h"

namespace {
// Folds ASCII letters only; the bytes of multi-byte UTF-8 characters pass unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string Folded(const std::string& s) {
    std::string r = s;
    for (char& c : r) c = Lower(c);
    return r;
}

// Case only breaks ties, so the order never depends on the reading order.
bool NameLess(const TSearchRec& a, const TSearchRec& b) {
    std::string fa = Folded(a.name), fb = Folded(b.name);
    // "README" and "readme" fold to the same text, so the plain comparison decides and puts
    // "README" first.
    return fa != fb ? fa < fb : a.name < b.name;
}

TSearchRec Describe(const std::string& dir, const std::string& name) {
    // If both calls below fail, the defaults stay: a file of size 0 with an unknown time.
    TSearchRec r;
    r.name = name;
    std::string path = dir + name;
    struct stat st;
    // A link that leads nowhere still shows, as a file.
    if (stat(path.c_str(), &st) == 0 || lstat(path.c_str(), &st) == 0) {
        r.directory = S_ISDIR(st.st_mode);
        r.size = r.directory ? 0 : uint64_t(st.st_size);
        r.time = int64_t(st.st_mtime);
    }
    return r;
}
}

bool ReadFileEntries(const std::string& directory, const std::string& wildCard, int limit,
                     std::vector<TSearchRec>& entries) {
    entries.clear();
    std::string dir = directory.empty() || directory.back() != '/' ? directory + "/" : directory;
    std::vector<TSearchRec> files, dirs;
    bool atRoot = NormalizePath(dir) == "/";
    // Outside the root one place is reserved for "..". With a limit of 3, two more entries fit;
    // the third raises count to 4 and stops the reading.
    int count = atRoot ? 0 : 1;
    bool complete = count <= limit;
    bool showHidden = !wildCard.empty() && wildCard[0] == '.';
    if (complete) {
        // A directory that cannot be read shows only its way back.
        (void)ForEachDirectoryName(dir, [&](const std::string& name) {
            if (name[0] == '.' && !showHidden) return true;
            // The entry is examined before the wildcard is applied, because directories are listed
            // whether they match or not.
            TSearchRec r = Describe(dir, name);
            if (!r.directory && !MatchWildcard(wildCard, name)) return true;
            if (++count > limit) {
                complete = false;
                return false;
            }
            (r.directory ? dirs : files).push_back(std::move(r));
            return true;
        });
    }
    std::sort(files.begin(), files.end(), NameLess);
    std::sort(dirs.begin(), dirs.end(), NameLess);
    entries = std::move(files);
    if (!atRoot) entries.push_back(Describe(dir, ".."));
    for (TSearchRec& r : dirs) entries.push_back(std::move(r));
    return complete;
}

TFileList::TFileList(const TRect& bounds, TScrollBar* scrollBar) : TListViewer(bounds, 2, nullptr, scrollBar) {
    SetRange(0);
}

const TSearchRec* TFileList::Entry(int item) const {
    return item >= 0 && item < int(entries.size()) ? &entries[size_t(item)] : nullptr;
}

std::string TFileList::GetText(int item, int maxChars) {
    const TSearchRec* r = Entry(item);
    if (!r) return {};
    return CellSlice(r->directory ? r->name + "/" : r->name, 0, size_t(std::max(0, maxChars)));
}

void TFileList::FocusItem(int item) {
    TListViewer::FocusItem(item);
    if (const TSearchRec* r = Entry(item)) Message(owner, evBroadcast, cmFileFocused, const_cast<TSearchRec*>(r));
}

void TFileList::SelectItem(int item) {
    if (const TSearchRec* r = Entry(item)) Message(owner, evBroadcast, cmFileDoubleClicked, const_cast<TSearchRec*>(r));
}

void TFileList::ReadDirectory(const std::string& dir, const std::string& wildCard) {
    bool complete = ReadFileEntries(dir, wildCard, limit, entries);
    // Reset before the new range is set, as the old focus could lie beyond the end of a shorter
    // list.
    focused = 0;
    topItem = 0;
    SetRange(int(entries.size()));
    if (range > 0) {
        FocusItem(0);
    } else {
        // Only the root can leave the list empty, since elsewhere ".." is there. The nameless
        // record makes the pane drop the entry it showed before.
        static TSearchRec noFile;
        Message(owner, evBroadcast, cmFileFocused, &noFile);
    }
    DrawView();
    if (!complete) MessageBox("Too many files.", mfWarning | mfOKButton);
}
