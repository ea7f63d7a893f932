#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The kinds of data file the digitizing runs write.
enum class TDataKind : uint8_t {
    Points,     // the pair
    Wells,      // the pair's 22 columns, two blanks, the well's text
    Positions,  // outcrop positions: as wells, with the outcrop's text
    Lines,      // pairs in segments, each ended by ENDLINE
    Contours,   // as lines, each pair followed by two blanks and the elevation
    Outcrops,   // the pair's 22 columns, elevation, dip direction, dip, other text
};

constexpr std::array<TDataKind, 6> AllDataKinds = {TDataKind::Points, TDataKind::Wells,    TDataKind::Positions,
                                                   TDataKind::Lines,  TDataKind::Contours, TDataKind::Outcrops};

// The name a command line gives it: points, wells, positions, lines,
// contours, outcrops.
std::string_view DataKindName(TDataKind kind);
std::optional<TDataKind> DataKindFromName(std::string_view name);
// The name a person reads: "Points", "Well locations", ...
std::string_view DataKindTitle(TDataKind kind);
// The same inside a sentence: "points", "well locations", ...
std::string DataKindWords(TDataKind kind);

// Lines and contours hold segments; the other kinds one point a line.
constexpr bool KindHasSegments(TDataKind kind) { return kind == TDataKind::Lines || kind == TDataKind::Contours; }

// Wells and outcrop positions are written alike, and read alike.
constexpr bool KindsReadAlike(TDataKind a, TDataKind b) {
    auto group = [](TDataKind k) { return k == TDataKind::Positions ? TDataKind::Wells : k; };
    return group(a) == group(b);
}
