/*
 * Holds the companion file as an ordered list of lines, so that comments, blank lines and the
 * order of entries survive reading and writing. A line with a key is an entry; one with an empty
 * key is plain text that lookups and removals pass over. Parse replaces the whole list, the other
 * methods work on it, and Text writes it out under a fresh header.
 */
#include "settings/companion.h"

#include <algorithm>
#include <array>
#include <utility>

#include "host/file_paths.h"
#include "host/utf8.h"
#include "settings/settings.h"

namespace {

constexpr std::string_view header = "# Vornel keeps here what its setup file cannot hold: key = value, one a line.";

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Goes by prefix: "north.angle" belongs to rgNorth, while "map.runs" matches none and gets 0, so
// ResetGroups never removes it.
uint16_t GroupOf(std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, uint16_t>, 7> owners = {{
        {"calibration.", rgCalibration},
        {"north.", rgNorth},
        {"comm.", rgComm},
        {"format.", rgDataFormat},
        {"printer.", rgPrinter},
        {"precision.", rgPrecision},
        {"hpgl.", rgHpgl},
    }};
    for (const auto& [prefix, group] : owners)
        if (key.substr(0, prefix.size()) == prefix) return group;
    return 0;
}

}  // namespace

bool TCompanion::ValidKey(std::string_view key) {
    // Neither '=', '#' nor a blank can be in a key, so a written entry is not mistaken for a
    // comment and its first '=' ends the key.
    if (key.empty() || !IsLetter(key.front())) return false;
    return std::all_of(key.begin(), key.end(),
                       [](char c) { return IsLetter(c) || IsDigit(c) || c == '.' || c == '_' || c == '-'; });
}

TCompanion::TLine* TCompanion::Find(std::string_view key) {
    for (TLine& line : lines)
        if (!line.key.empty() && line.key == key) return &line;
    return nullptr;
}

const TCompanion::TLine* TCompanion::Find(std::string_view key) const {
    return const_cast<TCompanion*>(this)->Find(key);
}

std::optional<std::string> TCompanion::Get(std::string_view key) const {
    if (const TLine* line = Find(key)) return line->value;
    return std::nullopt;
}

std::string TCompanion::Get(std::string_view key, std::string_view fallback) const {
    return Get(key).value_or(std::string(fallback));
}

void TCompanion::Set(std::string_view key, std::string_view value) {
    // An invalid key is dropped without notice.
    if (!ValidKey(key)) return;
    // A value is one line: a line end in it would start a line of its own.
    std::string kept(TrimLine(value.substr(0, value.find_first_of("\r\n"))));
    // A known key keeps its place in the file; a new one goes to the end.
    if (TLine* line = Find(key)) line->value = std::move(kept);
    else lines.push_back({std::string(key), std::move(kept)});
}

void TCompanion::Erase(std::string_view key) {
    std::erase_if(lines, [&](const TLine& line) { return !line.key.empty() && line.key == key; });
}

void TCompanion::ResetGroups(uint16_t groups) {
    std::erase_if(lines, [&](const TLine& line) { return !line.key.empty() && (GroupOf(line.key) & groups); });
}

bool TCompanion::Empty() const {
    // A file of nothing but comments and blank lines counts as empty.
    return std::none_of(lines.begin(), lines.end(), [](const TLine& line) { return !line.key.empty(); });
}

std::vector<int> TCompanion::Parse(std::string_view text) {
    lines.clear();
    std::vector<int> damaged;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counts the header, comments and blank lines too, so that the numbers returned match the
        // file's own, from 1.
        ++number;
        const std::string_view line = TrimLine(raw);
        // The header is the program's own and is written anew.
        if (line == header) continue;
        if (line.empty() || line.front() == '#') {
            lines.push_back({"", std::string(line)});
            continue;
        }
        const size_t equals = line.find('=');
        // "comm.port = 2" gives the key "comm.port"; without an '=' the key is empty.
        const std::string_view key = TrimLine(line.substr(0, equals == std::string_view::npos ? 0 : equals));
        if (equals == std::string_view::npos || !ValidKey(key) || Find(key)) {
            damaged.push_back(number);
            // A key met before lands here too, so the first entry wins. The text is kept as a
            // comment, which a later Parse no longer reports as damaged.
            lines.push_back({"", "# not read: " + std::string(line)});
            continue;
        }
        // Only the first '=' divides the line: "a = b=c" has the value "b=c".
        lines.push_back({std::string(key), std::string(TrimLine(line.substr(equals + 1)))});
    }
    return damaged;
}

std::string TCompanion::Text() const {
    std::string text(header);
    text += '\n';
    for (const TLine& line : lines) {
        text += line.key.empty() ? line.value : line.key + " = " + line.value;
        text += '\n';
    }
    return text;
}

std::string CompanionFileName(const std::string& setupFileName) {
    const TPathParts parts = SplitPath(setupFileName);
    // SITE.CFG goes with SITE.INI in the same directory; nothing is put between Dir and Name, so
    // Dir must bring its own separator.
    return parts.Dir + parts.Name + ".INI";
}
