#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the program keeps beside the setup file that the setup file's fixed
// bytes cannot hold (a port's stable device name, a rate no dialog of the
// older programs knew, the map's CRS, the export dialog's choices, the
// transformation chosen): "key = value" lines in a text file, so the setup
// file stays as older readers expect it.
//
// A key's first part names its owner, "comm.baud" or "export.format"; the
// parts "calibration", "north", "comm", "format", "printer", "precision"
// and "hpgl" belong to the reset groups of the same names, and a reset of
// the group forgets them. Keys the program does not know are kept as they
// were, so a newer program's settings survive an older one's save.
class TCompanion {
public:
    // The value of key, if the file has it.
    std::optional<std::string> Get(std::string_view key) const;
    std::string Get(std::string_view key, std::string_view fallback) const;
    // Sets key to value (no line end in it); a new key goes to the end.
    void Set(std::string_view key, std::string_view value);
    void Erase(std::string_view key);
    // Forgets every key that belongs to a reset group whose bit is set.
    void ResetGroups(uint16_t groups);
    bool Empty() const;

    // Takes the lines of a companion file. Lines that are neither blank, a
    // comment nor "key = value" are not used: their numbers (1-based) come
    // back, and they are kept as comments so the user's text is not lost.
    std::vector<int> Parse(std::string_view text);
    // The file's text: a header comment, then the lines in their order,
    // each ended by LF.
    std::string Text() const;

    bool operator==(const TCompanion&) const = default;

    // Whether key can be a key: letters, digits, '.', '_' and '-', not
    // empty, starting with a letter.
    static bool ValidKey(std::string_view key);

private:
    struct TLine {
        std::string key;    // empty for a comment or a blank line
        std::string value;  // the value, or the whole line of a comment
        bool operator==(const TLine&) const = default;
    };
    std::vector<TLine> lines;
    TLine* Find(std::string_view key);
    const TLine* Find(std::string_view key) const;
};

// For "site.DEF" the companion is "site.INI", beside it: the setup file's
// name with its extension replaced (or added) as ".INI".
std::string CompanionFileName(const std::string& setupFileName);
