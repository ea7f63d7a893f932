#pragma once
#include <string>
#include <string_view>

// The lines of the digitized data files (each written with CR LF after it).

// Text right-aligned in width characters: blanks before it up to the width;
// a longer text whole.
std::string RightAligned(std::string_view text, size_t width);
// The position of a well or an outcrop: the first 22 characters of the
// coordinate text taken at the press.
std::string PositionText(std::string_view coordText);
// A well or outcrop-position line: the position right-aligned in 22, two
// blanks and the data.
std::string PointRecordLine(std::string_view position, std::string_view data);
// A contour line: the coordinate text, two blanks and the elevation.
std::string ContourRecordLine(std::string_view coordText, std::string_view elevation);
// An outcrop line: position in 22, elevation in 12, dip direction in 5,
// dip in 3 (each right-aligned), two blanks and the other data.
std::string OutcropRecordLine(std::string_view position, std::string_view elevation, std::string_view dipDirection,
                              std::string_view dip, std::string_view other);
