/*
 * Builds and parses the text that keeps a calibration's matrix and control points, working on
 * strings alone and leaving file access to the caller. GcpText writes the comment header, the
 * matrix line and then the points; ParseGcp walks the same layout line by line, handing lines to
 * ReadMatrix or ReadPoint, which split them with Fields and convert them with Reals. A line that
 * fails is recorded by its number and parsing goes on, so one bad line does not lose the others.
 */
#include "settings/gcp_file.h"

#include "host/file_paths.h"
#include "host/utf8.h"
#include "host/number_text.h"

namespace {

constexpr std::string_view header =
    "# Vornel control points: number, tablet X and Y, map X and Y, 1 in use or 0 not; the matrix of their "
    "calibration first.";
constexpr std::string_view matrixKey = "matrix";

// The blank-separated fields of a line.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    // The loop needs TrimLine to take off leading blanks: with one left, end would be 0 and the
    // line would never shrink.
    while (!(line = TrimLine(line)).empty()) {
        const size_t end = line.find_first_of(" \t");
        fields.push_back(line.substr(0, end));
        line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    }
    return fields;
}

// The index is not checked here, so callers test fields.size() first. On failure the values before
// the bad one are already written.
bool Reals(const std::vector<std::string_view>& fields, size_t from, size_t count, long double* values) {
    for (size_t i = 0; i < count; ++i)
        if (!TextToReal(fields[from + i], values[i])) return false;
    return true;
}

bool ReadMatrix(std::string_view values, TMatrix3& m) {
    const std::vector<std::string_view> fields = Fields(values);
    long double v[9];
    if (fields.size() != 9 || !Reals(fields, 0, 9, v)) return false;
    // Row by row, as GcpText writes them: k = 5 lands in row 1, column 2.
    for (int k = 0; k < 9; ++k) m[size_t(k / 3)][size_t(k % 3)] = v[k];
    return true;
}

bool ReadPoint(std::string_view line, TControlPoint& p) {
    const std::vector<std::string_view> fields = Fields(line);
    long double number = 0, v[4];
    // The point's number must parse, but its value is dropped.
    if (fields.size() != 6 || !TextToReal(fields[0], number) || !Reals(fields, 1, 4, v)) return false;
    if (fields[5] != "0" && fields[5] != "1") return false;
    p = {v[0], v[1], v[2], v[3], fields[5] == "1"};
    return true;
}

}  // namespace

std::string GcpFileName(const std::string& setupFileName) {
    const TPathParts parts = SplitPath(setupFileName);
    return parts.Dir + parts.Name + ".GCP";
}

std::string GcpText(const TMatrix3& matrix, const TControlPoints& points) {
    std::string text(header);
    text += '\n';
    text += matrixKey;
    text += " =";
    for (const auto& row : matrix)
        for (long double v : row) text += ' ' + RealToText(v);
    text += '\n';
    for (size_t i = 0; i < points.size(); ++i) {
        const TControlPoint& p = points[i];
        text += std::to_string(i + 1) + ' ' + RealToText(p.TabletX) + ' ' + RealToText(p.TabletY) + ' ' +
            RealToText(p.MapX) + ' ' + RealToText(p.MapY) + (p.InUse ? " 1\n" : " 0\n");
    }
    return text;
}

TGcpContents ParseGcp(std::string_view text) {
    TGcpContents contents;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = TrimLine(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (line.empty() || line.front() == '#') continue;
        const size_t equals = line.find('=');
        if (equals != std::string_view::npos && TrimLine(line.substr(0, equals)) == matrixKey) {
            TMatrix3 m;
            // The first sound matrix wins; a damaged one leaves Matrix empty, so a later sound
            // line is still taken.
            if (!contents.Matrix && ReadMatrix(line.substr(equals + 1), m)) contents.Matrix = m;
            else contents.Damaged.push_back(number);
            continue;
        }
        TControlPoint p;
        if (contents.Points.size() < MaxControlPoints && ReadPoint(line, p)) contents.Points.push_back(p);
        else contents.Damaged.push_back(number);
    }
    return contents;
}
