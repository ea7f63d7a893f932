#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include "datafiles/line_splitter.h"

// What one line of a data file holds, before the file's kind is known: the
// coordinate pair every run writes first, and what follows it.

// The columns the runs write: a well, outcrop-position or outcrop line
// keeps the pair's first 22 characters, right-aligned; two blanks follow
// it, then the text; an outcrop line has its elevation right-aligned in 12
// columns, its dip direction in 5 and its dip in 3 instead, then two
// blanks and the other text.
constexpr size_t pairColumns = 22;
constexpr size_t elevationColumns = 12;
constexpr size_t dipDirectionColumns = 5;
constexpr size_t dipColumns = 3;
// A contour run's elevation is typed into a field of at most 10 characters.
constexpr size_t contourElevationMax = 10;

enum class TLineShape {
    Blank,       // nothing but blanks
    EndLine,     // ENDLINE, which ends a segment of a lines or contour file
    Pair,        // a coordinate pair and nothing after it but blanks
    PairText,    // a coordinate pair, blanks, and more
    Unreadable,  // anything else, also a line too long to keep or with a NUL byte in it
};

struct TDataLine {
    TLineShape Shape = TLineShape::Blank;
    double X = 0, Y = 0;          // map coordinates of a pair
    std::string_view Text;        // the whole kept line
    size_t PairEnd = 0;           // the column just after the pair's second number
    bool TrailingBlanks = false;  // a pair line that ends in blanks (a text left empty)
};

// Reads one line. The runs write X first, or Y first when the setup uses the
// axis transform (yFirst); X and Y are the map's either way.
TDataLine ReadDataLine(const TRawLine& raw, bool yFirst);

// The text of a well or outcrop-position line: what stands after the 22
// columns of the pair and their two blanks, without trailing blanks. A line
// not in those columns (a hand-made file) gives what follows the pair's
// blanks.
std::string_view WellText(const TDataLine& line);

// The elevation of a contour line: what follows the pair, without the
// blanks around it.
std::string_view ContourElevationText(const TDataLine& line);

// The columns of an outcrop line. False when the line does not have them: a
// figure wider than its columns has shifted the rest. A dip wider than its
// 3 columns (the field takes 6) is read whole, as the run writes it.
struct TOutcropColumns {
    std::string_view Elevation, DipDirection, Dip, Other;
};
[[nodiscard]] bool ReadOutcropColumns(const TDataLine& line, TOutcropColumns& columns);

// The same, and the dip direction a number: the line looks as an outcrop
// run writes it.
bool IsOutcropLine(const TDataLine& line);

// A figure of a line kept both ways: the number where its text is one, and
// the text (without blanks around it) always.
struct TFigure {
    std::string Text;
    std::optional<double> Value;
    bool operator==(const TFigure&) const = default;
};
TFigure ReadFigure(std::string_view text);

// The strike of an outcrop from its dip direction: 90 degrees less, in
// [0, 360), so that a symbol can be turned by it.
double StrikeFromDipDirection(double dipDirection);
