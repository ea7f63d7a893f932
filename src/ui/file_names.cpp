#include "ui/file_names.h"

#include "host/utf8.h"

namespace {

std::string DropLoneDot(std::string s) {
    const TPathParts parts = SplitPath(s);
    if (parts.Ext == ".") s.pop_back();
    return s;
}

// Dir + Name + Ext, or the file the list shows for it when only the case
// of the extension differs.
std::string WithListedExtension(const std::string& dir, const std::string& name, const std::string& ext,
                                const TNameLookup& lookup) {
    std::string s = DropLoneDot(dir + name + ext);
    if (ext.size() <= 1 || lookup.exists(s)) return s;
    std::string found;
    for (const std::string& n : lookup.namesIn(dir)) {
        const bool sameName = n.size() == name.size() + ext.size() && n.compare(0, name.size(), name) == 0;
        if (!sameName || !MatchWildcard(name + ext, n) || lookup.isDirectory(dir + n)) continue;
        if (found.empty() || n < found) found = n;
    }
    return found.empty() ? s : dir + found;
}

}  // namespace

std::string ExpandTypedName(std::string_view typed, std::string_view dialogDir, std::string_view wildCard,
                            const TNameLookup& lookup) {
    std::string s = TrimRight(TrimLeft(typed));
    if (s.empty() || s.front() != '/') {
        std::string dir(dialogDir);
        if (!dir.empty() && dir.back() != '/') dir += '/';
        s = dir + s;
    }
    s = NormalizePath(s);

    const TPathParts p = SplitPath(s);
    if (!p.Name.empty() && !p.Ext.empty()) return DropLoneDot(s);
    if (!s.empty() && s.back() != '/' && lookup.isDirectory(s)) return s;
    if (IsWild(p.Name) && lookup.exists(s)) return s;

    // A leading dot belongs to the name, so there is never an extension
    // without a name here.
    const TPathParts t = SplitPath(wildCard);
    if (p.Name.empty()) return DropLoneDot(p.Dir + t.Name + t.Ext);
    if (IsWild(p.Name)) return DropLoneDot(p.Dir + p.Name + t.Ext);
    return WithListedExtension(p.Dir, p.Name, NoWildChars(t.Ext), lookup);
}
