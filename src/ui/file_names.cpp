#include "ui/file_names.h"

#include "host/utf8.h"

namespace {

std::string DropLoneDot(std::string s)
{
    const TPathParts parts = SplitPath(s);
    if (parts.Ext == ".") s.pop_back();
    return s;
}

} // namespace

std::string ExpandTypedName(std::string_view typed, std::string_view dialogDir, std::string_view wildCard,
                            const TIsDirectory& isDirectory)
{
    std::string s = TrimRight(TrimLeft(typed));
    if (s.empty() || s.front() != '/') {
        std::string dir(dialogDir);
        if (!dir.empty() && dir.back() != '/') dir += '/';
        s = dir + s;
    }
    s = NormalizePath(s);

    const TPathParts p = SplitPath(s);
    if (!p.Name.empty() && !p.Ext.empty()) return DropLoneDot(s);
    if (!s.empty() && s.back() != '/' && isDirectory(s)) return s;

    // A leading dot belongs to the name, so there is never an extension
    // without a name here.
    const TPathParts t = SplitPath(wildCard);
    if (p.Name.empty()) return DropLoneDot(p.Dir + t.Name + t.Ext);
    if (IsWild(p.Name)) return DropLoneDot(p.Dir + p.Name + t.Ext);
    return DropLoneDot(p.Dir + p.Name + NoWildChars(t.Ext));
}
