#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Names of files and directories on the host: POSIX paths with '/', no drive
// letters, case kept. The wildcard rules give '*' and '?' their DOS meaning
// on a name and an extension.

// A path cut into its directory (up to and including the last '/'), its name
// and its extension (from the name's last dot, with the dot). A leading dot
// belongs to the name: ".profile" is a name without an extension.
struct TPathParts {
    std::string Dir;
    std::string Name;
    std::string Ext;
};
TPathParts SplitPath(std::string_view path);

// True when s holds '*' or '?'.
bool IsWild(std::string_view s);
// s without its '*' and '?' characters.
std::string NoWildChars(std::string_view s);

// The path with repeated '/' joined and "." and ".." resolved by name alone
// (symbolic links are not followed); ".." above the root stays at the root,
// and on a relative path it is kept. A trailing '/' is kept.
std::string NormalizePath(std::string_view path);

// The process's current directory with a trailing '/' (the root stays "/").
std::string CurrentDirectory();

// True when path names an existing directory.
bool IsDirectory(const std::string& path);

// True when path names an existing entry of any kind; a link that leads
// nowhere counts, since a file of that name cannot be made.
bool PathExists(const std::string& path);

// The names in a directory, without "." and "..", in no particular order;
// none when it cannot be read.
std::vector<std::string> DirectoryNames(const std::string& dir);
// The same names one at a time, for as long as take asks for more; false
// when the directory cannot be read.
bool ForEachDirectoryName(const std::string& dir, const std::function<bool(const std::string&)>& take);

// Whether fileName (a name without directory) matches the wildcard pattern,
// ignoring the case of ASCII letters. '*' stands for any run of characters,
// '?' for one character.
// - A pattern with a dot is matched part by part, as on DOS: the part before
//   its last dot against the file's name, the part after it against the
//   file's extension (empty when the file has none). So "*.*" matches every
//   file, with or without a dot, "*.DEF" matches site.def, and "DATA." only a
//   file DATA without extension.
// - A pattern without a dot, or whose only dot is its first character, is
//   matched against the whole file name, as a Linux user expects: "*"
//   matches every file, "D*" every file whose name starts with D, with or
//   without an extension, and ".*" every hidden file.
bool MatchWildcard(std::string_view pattern, std::string_view fileName);
