#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/control_points.h"
#include "settings/settings.h"

// The control points of the calibration, kept in a text file beside the
// setup file ("site.DEF" keeps them in "site.GCP"), one point a line:
//
//   # ... a comment
//   matrix = 0.1 0 0 0 0.1 0 500 200 1
//   1 1000 1000 500 200 1
//
// The matrix line is a copy of the setup's matrix (row by row), so that a
// file that belongs to another calibration is known and not used. A point
// line holds its number (for the reader; points are taken in the file's
// order), tablet X and Y, map X and Y, and 1 when the point is in use or 0
// when not. Numbers are written to the last bit of the extended reals.

// The control point file beside the setup file of that name.
std::string GcpFileName(const std::string& setupFileName);

// The file's text for the matrix and the points.
std::string GcpText(const TMatrix3& matrix, const TControlPoints& points);

struct TGcpContents {
    std::optional<TMatrix3> Matrix;  // none when the file has no sound matrix line
    TControlPoints Points;
    std::vector<int> Damaged;  // numbers (1-based) of the lines not read
};

// Reads a control point file. Blank lines and comments are skipped; a line
// that is neither a matrix nor a point (a value that is not a finite
// number, too few or too many fields, a second matrix, a point past the
// MaxControlPoints-th) is not used and its number is given back.
TGcpContents ParseGcp(std::string_view text);

// The longest file that is read.
constexpr size_t GcpFileMax = 1 << 16;
