/*
 * Works on host paths in two ways: by text alone (splitting, normalizing, wildcard matching) and
 * by asking the file system (current directory, existence, listing). The file system calls take an
 * error_code, so a failure comes back as a plain result rather than a filesystem exception.
 * MatchWildcard cuts names with SplitPath and gives each piece to MatchPart, which does the
 * matching.
 */
#include "host/file_paths.h"
#include "host/utf8.h"

#include <filesystem>
#include <system_error>
#include <vector>

TPathParts SplitPath(std::string_view path) {
    const size_t slash = path.rfind('/');
    const size_t baseStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::string_view base = path.substr(baseStart);
    // Only the last dot counts: "a/b.tar.gz" gives "a/", "b.tar" and ".gz". Without a dot, npos
    // makes the name the whole base.
    size_t dot = base.rfind('.');
    if (dot == 0) dot = std::string_view::npos;
    TPathParts parts;
    parts.Dir = std::string(path.substr(0, baseStart));
    parts.Name = std::string(base.substr(0, dot));
    if (dot != std::string_view::npos) parts.Ext = std::string(base.substr(dot));
    return parts;
}

bool IsWild(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

std::string NoWildChars(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != '*' && c != '?') r += c;
    return r;
}

std::string NormalizePath(std::string_view path) {
    const bool absolute = !path.empty() && path.front() == '/';
    const bool trailingSlash = !path.empty() && path.back() == '/';
    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string_view::npos) j = path.size();
        const std::string_view part = path.substr(i, j - i);
        if (part.empty() || part == ".") {
            // nothing: "//" and "." name the same directory
        } else if (part == "..") {
            // A ".." cancels the part before it unless that is itself a kept "..". So "a/../.."
            // becomes "..", while "/../a" becomes "/a".
            if (!parts.empty() && parts.back() != "..") parts.pop_back();
            else if (!absolute) parts.push_back(part);
        } else {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string r = absolute ? "/" : "";
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) r += '/';
        r += parts[k];
    }
    // A relative path that cancels out, such as "a/../", gives an empty text; adding the slash
    // would turn it into the root.
    if (trailingSlash && !parts.empty()) r += '/';
    return r;
}

std::string CurrentDirectory() {
    std::error_code error;
    std::string dir = std::filesystem::current_path(error).string();
    // A directory removed under the program has no name left.
    if (error || dir.empty()) return "/";
    if (dir.back() != '/') dir += '/';
    return dir;
}

bool IsDirectory(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool PathExists(const std::string& path) {
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link counts; a status that could not
    // be read counts as absent.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

bool ForEachDirectoryName(const std::string& dir, const std::function<bool(const std::string&)>& take) {
    std::error_code error;
    std::filesystem::directory_iterator it(dir.empty() ? "." : dir, error);
    if (error) return false;
    // A failed increment ends the loop with error set, giving false; a stop asked for by take
    // leaves error clear, giving true.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
        if (!take(it->path().filename().string())) break;
    return !error;
}

std::vector<std::string> DirectoryNames(const std::string& dir) {
    std::vector<std::string> names;
    (void)ForEachDirectoryName(dir, [&names](const std::string& name) {
        names.push_back(name);
        return true;
    });
    return names;
}

namespace {

// Bytes outside A to Z pass unchanged, so the bytes of a longer UTF-8 character must match
// exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Bytes of the UTF-8 character at s[i]; a byte that starts none counts alone.
size_t CharLength(std::string_view s, size_t i) { return ReadUtf8Char(s.substr(i)).Length; }

// Glob match of one part: '*' any run, '?' one character, letters in either case.
bool MatchPart(std::string_view p, std::string_view s) {
    size_t pi = 0, si = 0;
    // Only the last '*' is retried. For "a*b" on "axbb", the star first takes "x", then "xb",
    // after which the final "b" ends both texts.
    size_t starP = std::string_view::npos, starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == '*') {
            starP = pi++;
            starS = si;
        } else if (pi < p.size() && p[pi] == '?') {
            ++pi;
            si += CharLength(s, si);
        } else if (pi < p.size() && Lower(p[pi]) == Lower(s[si])) {
            ++pi;
            ++si;
        } else if (starP != std::string_view::npos) {
            // Let the last '*' take one more character and try again.
            pi = starP + 1;
            // Stepping by whole characters keeps a later '?' from starting in the middle of one.
            starS += CharLength(s, starS);
            si = starS;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    // Pattern left over other than '*' means no match: "D?" does not match "D".
    return pi == p.size();
}

}  // namespace

bool MatchWildcard(std::string_view pattern, std::string_view fileName) {
    // A leading dot belongs to the name, as in ".*" for the hidden files.
    const size_t dot = pattern.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return MatchPart(pattern, fileName);
    const TPathParts file = SplitPath(fileName);
    // The view points into file, which must stay alive through the match. Its dot is dropped
    // because the pattern's dot is cut off too.
    const std::string_view fileExt = file.Ext.empty() ? std::string_view{} : std::string_view(file.Ext).substr(1);
    return MatchPart(pattern.substr(0, dot), file.Name) && MatchPart(pattern.substr(dot + 1), fileExt);
}
