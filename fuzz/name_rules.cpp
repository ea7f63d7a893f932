// The rules for names: a path splits into directory, name and extension
// that give the path back; normalising joins repeated '/' and resolves "."
// and "..", and normalising again changes nothing; a wildcard matches as a
// plain backtracking match of each part does, in either case of letters;
// and a typed name expands to a path in the dialog's directory that keeps
// a full name, an existing directory or an existing file named with wild
// characters as it is, and otherwise keeps the typed name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "host/file_paths.h"
#include "ui/file_names.h"

namespace {
// The input cut into fields at each NUL.
std::vector<std::string> Fields(const uint8_t* data, size_t size, size_t count) {
    std::vector<std::string> f(count);
    size_t k = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && k + 1 < count) ++k;
        else f[k] += char(data[i]);
    }
    return f;
}

std::string FlipCase(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return s;
}

bool Ascii(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// '*' any run, '?' one character, by trying every way (ASCII text only).
bool Glob(const std::string& p, size_t pi, const std::string& s, size_t si, std::vector<signed char>& memo) {
    signed char& m = memo[pi * (s.size() + 1) + si];
    if (m >= 0) return m;
    bool r;
    if (pi == p.size()) r = si == s.size();
    else if (p[pi] == '*') r = Glob(p, pi + 1, s, si, memo) || (si < s.size() && Glob(p, pi, s, si + 1, memo));
    else if (si == s.size()) r = false;
    else if (p[pi] == '?' || Lower(p[pi]) == Lower(s[si])) r = Glob(p, pi + 1, s, si + 1, memo);
    else r = false;
    return m = r;
}

bool Glob(const std::string& p, const std::string& s) {
    std::vector<signed char> memo((p.size() + 1) * (s.size() + 1), -1);
    return Glob(p, 0, s, 0, memo);
}

void CheckSplit(const std::string& path) {
    TPathParts p = SplitPath(path);
    if (p.Dir + p.Name + p.Ext != path) std::abort();
    if (!p.Dir.empty() && p.Dir.back() != '/') std::abort();
    if ((p.Name + p.Ext).find('/') != std::string::npos) std::abort();
    if (!p.Ext.empty() && (p.Ext[0] != '.' || p.Ext.find('.', 1) != std::string::npos || p.Name.empty())) std::abort();
    if (p.Ext.empty() && !p.Name.empty() && p.Name.rfind('.') != std::string::npos && p.Name.rfind('.') != 0)
        std::abort();
}

void CheckNormal(const std::string& path) {
    std::string n = NormalizePath(path);
    if (NormalizePath(n) != n) std::abort();
    if (n.find("//") != std::string::npos) std::abort();
    bool absolute = !path.empty() && path[0] == '/';
    if (absolute != (!n.empty() && n[0] == '/')) std::abort();
    // Segment by segment: no "." at all, and ".." only leading a relative path.
    bool leading = true;
    for (size_t at = absolute ? 1 : 0; at < n.size();) {
        size_t end = n.find('/', at);
        std::string seg = n.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (seg == "." || (seg == ".." && (absolute || !leading))) std::abort();
        leading = leading && seg == "..";
        if (end == std::string::npos) break;
        at = end + 1;
    }
    if (!path.empty() && path.back() == '/' && n.size() > 1 && n.back() != '/') std::abort();
}

void CheckMatch(const std::string& pattern, const std::string& name) {
    bool m = MatchWildcard(pattern, name);
    if (MatchWildcard(FlipCase(pattern), name) != m || MatchWildcard(pattern, FlipCase(name)) != m) std::abort();
    if (!MatchWildcard("*.*", name) || !MatchWildcard("*", name)) std::abort();
    if (name.find('/') == std::string::npos && !IsWild(name) && !MatchWildcard(name, name)) std::abort();
    if (!Ascii(pattern) || !Ascii(name) || name.find('/') != std::string::npos) return;
    if ((pattern.size() + 1) * (name.size() + 1) > (1u << 16)) return;
    size_t dot = pattern.rfind('.');
    bool expected;
    if (dot == std::string::npos || dot == 0) {
        expected = Glob(pattern, name);
    } else {
        TPathParts f = SplitPath(name);
        std::string ext = f.Ext.empty() ? "" : f.Ext.substr(1);
        expected = Glob(pattern.substr(0, dot), f.Name) && Glob(pattern.substr(dot + 1), ext);
    }
    if (m != expected) std::abort();
}

void CheckExpand(const std::string& typed, const std::string& dir, const std::string& wild, uint8_t flags,
                 const std::vector<std::string>& listed) {
    // Directories are names ending in 'd' and files names ending in 'x',
    // when there are any; every directory lists the same names.
    TNameLookup lookup;
    lookup.isDirectory = [flags](const std::string& p) { return (flags & 1) && !p.empty() && p.back() == 'd'; };
    lookup.exists = [flags](const std::string& p) { return (flags & 2) && !p.empty() && p.back() == 'x'; };
    lookup.namesIn = [&listed](const std::string&) { return listed; };
    std::string r = ExpandTypedName(typed, dir, wild, lookup);
    std::string t = typed;
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    std::string base = !t.empty() && t[0] == '/' ? t : (dir.empty() || dir.back() == '/' ? dir : dir + "/") + t;
    std::string whole = NormalizePath(base);
    TPathParts w = SplitPath(whole);
    if (r.compare(0, w.Dir.size(), w.Dir) != 0) std::abort();
    if (r.find("//") != std::string::npos) std::abort();
    bool kept = false;
    if (!w.Name.empty() && !w.Ext.empty()) kept = w.Ext != ".";
    else if (!whole.empty() && whole.back() != '/' && lookup.isDirectory(whole)) kept = true;
    else if (IsWild(w.Name) && lookup.exists(whole)) kept = true;
    if (kept && r != whole) std::abort();
    // A completed name keeps the typed name, in its case; only the
    // extension comes from the wildcard or the listed file.
    if (!kept && !w.Name.empty() && w.Ext.empty() && SplitPath(r).Name != w.Name) std::abort();
    if (r.empty() && !(whole.empty() && wild.empty())) std::abort();
}

std::vector<std::string> Listed(const std::string& s) {
    std::vector<std::string> names;
    for (size_t at = 0; at <= s.size() && names.size() < 8;) {
        size_t end = s.find(',', at);
        if (end == std::string::npos) end = s.size();
        names.push_back(s.substr(at, end - at));
        at = end + 1;
    }
    return names;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::vector<std::string> f = Fields(data + 1, size - 1, 4);
    const std::string &a = f[0], &b = f[1], &c = f[2], &d = f[3];
    CheckSplit(a);
    CheckSplit(b);
    CheckNormal(a);
    CheckNormal(b);
    if (IsWild(a) != (NoWildChars(a) != a) || IsWild(NoWildChars(a))) std::abort();
    CheckMatch(a, b);
    // The wildcard comes from the program: a name and an extension.
    std::string wild = c;
    for (char& ch : wild)
        if (ch == '/') ch = '_';
    std::vector<std::string> listed = Listed(d);
    CheckExpand(a, d, wild, data[0], listed);
    CheckExpand(b, "/" + d, wild, data[0] >> 2, listed);
    return 0;
}
