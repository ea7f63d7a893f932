#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_paths.h"

// The name the file-name dialog hands back, made from what the user typed,
// the dialog's directory and its wildcard:
// - blanks around the typed text are removed;
// - a name not beginning with '/' is taken in the dialog's directory;
// - '.' and '..' are resolved and repeated '/' joined (by name, no links
//   followed); the case is kept;
// - a name with both a name and an extension, or an existing directory, is
//   final;
// - a name holding '*' or '?' that names an existing file is that file;
// - otherwise the wildcard completes it: nothing typed gives the wildcard's
//   name and extension in that directory; a wild name gets the wildcard's
//   extension (D* gives D*.DAT); a plain name gets the wildcard's extension
//   without its wild characters (DATA gives DATA.DAT);
// - the list shows the files matching the wildcard without regard to case,
//   so when the completed name is not there but a file with the typed name
//   and that extension in another case is (DATA.DEF for DATA with "*.def"),
//   that file is meant; the typed name itself keeps its case, as Linux tells
//   data from DATA;
// - a result ending in a lone '.' drops it (with "*.*", DATA gives DATA, not
//   "DATA.", which would be another file), so typing "DATA." still asks for
//   the name without an extension.
// A name that ends in '/' is never taken as an existing directory, so an
// empty input in the dialog's directory gets the wildcard.
// Nothing is cut to a length: a shortened path would name another file.

// What the expansion asks of the file system; a test gives its own answers.
struct TNameLookup {
    std::function<bool(const std::string&)> isDirectory = IsDirectory;
    std::function<bool(const std::string&)> exists = PathExists;
    std::function<std::vector<std::string>(const std::string&)> namesIn = DirectoryNames;
};
std::string ExpandTypedName(std::string_view typed, std::string_view dialogDir, std::string_view wildCard,
                            const TNameLookup& lookup = {});
