#pragma once
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

// Least squares done the plain way, to check the program's fits by another
// method than theirs (which move the points to frames and use a singular
// value decomposition): the normal equations of the raw coordinates solved
// by Gauss-Jordan elimination, the hat matrix A (A^T A)^-1 A^T written out,
// and each leave-one-out residual by fitting the other points again.

namespace plain {

// Tablet X, Y, map X, Y.
using TPair = std::array<long double, 4>;

enum class TKind { Affine, Similarity };

struct TPointFigures {
    long double DX = 0, DY = 0, Length = 0;  // where the fit puts the point minus its map coordinates
    long double Leverage = 0;                // the mean diagonal of its block of the hat matrix
    long double Standardised = 0;            // sqrt(e^T (I - H_ii)^-1 e) / RMS
    long double LeaveOneOut = 0;             // how far a fit of the others puts it from its map coordinates
};

struct TFigures {
    long double Rms = 0;
    std::vector<TPointFigures> Points;
};

using TMatrix = std::vector<std::vector<long double>>;

// The two rows of the design matrix for a point: map X, then map Y.
inline std::array<std::vector<long double>, 2> Rows(TKind kind, const TPair& p) {
    const long double x = p[0], y = p[1];
    if (kind == TKind::Affine) return {{{x, y, 1, 0, 0, 0}, {0, 0, 0, x, y, 1}}};
    // X = a x - b y + c, Y = b x + a y + d.
    return {{{x, -y, 1, 0}, {y, x, 0, 1}}};
}

inline TMatrix Inverse(TMatrix m) {
    const size_t n = m.size();
    TMatrix inv(n, std::vector<long double>(n, 0));
    for (size_t i = 0; i < n; ++i) inv[i][i] = 1;
    for (size_t c = 0; c < n; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
        std::swap(m[c], m[pivot]);
        std::swap(inv[c], inv[pivot]);
        const long double d = m[c][c];
        for (size_t k = 0; k < n; ++k) {
            m[c][k] /= d;
            inv[c][k] /= d;
        }
        for (size_t r = 0; r < n; ++r) {
            if (r == c) continue;
            const long double f = m[r][c];
            for (size_t k = 0; k < n; ++k) {
                m[r][k] -= f * m[c][k];
                inv[r][k] -= f * inv[c][k];
            }
        }
    }
    return inv;
}

// (A^T A)^-1 of the points and the terms.
inline TMatrix NormalInverse(TKind kind, const std::vector<TPair>& points) {
    const size_t terms = kind == TKind::Affine ? 6 : 4;
    TMatrix ata(terms, std::vector<long double>(terms, 0));
    for (const TPair& p : points)
        for (const auto& row : Rows(kind, p))
            for (size_t i = 0; i < terms; ++i)
                for (size_t j = 0; j < terms; ++j) ata[i][j] += row[i] * row[j];
    return Inverse(ata);
}

inline std::vector<long double> Terms(TKind kind, const std::vector<TPair>& points) {
    const TMatrix inv = NormalInverse(kind, points);
    std::vector<long double> atz(inv.size(), 0), terms(inv.size(), 0);
    for (const TPair& p : points) {
        const auto rows = Rows(kind, p);
        for (size_t i = 0; i < atz.size(); ++i) atz[i] += rows[0][i] * p[2] + rows[1][i] * p[3];
    }
    for (size_t i = 0; i < terms.size(); ++i)
        for (size_t j = 0; j < terms.size(); ++j) terms[i] += inv[i][j] * atz[j];
    return terms;
}

inline std::array<long double, 2> Apply(TKind kind, const std::vector<long double>& terms, const TPair& p) {
    std::array<long double, 2> mapped{};
    const auto rows = Rows(kind, p);
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < terms.size(); ++i) mapped[c] += rows[c][i] * terms[i];
    return mapped;
}

inline TFigures Figures(TKind kind, const std::vector<TPair>& points) {
    TFigures f;
    const std::vector<long double> terms = Terms(kind, points);
    const TMatrix inv = NormalInverse(kind, points);
    long double squares = 0;
    for (const TPair& p : points) {
        TPointFigures figures;
        const auto mapped = Apply(kind, terms, p);
        figures.DX = mapped[0] - p[2];
        figures.DY = mapped[1] - p[3];
        figures.Length = std::hypot(figures.DX, figures.DY);
        squares += figures.DX * figures.DX + figures.DY * figures.DY;
        // The point's 2 x 2 block of the hat matrix.
        const auto rows = Rows(kind, p);
        long double h[2][2] = {};
        for (size_t a = 0; a < 2; ++a)
            for (size_t b = 0; b < 2; ++b)
                for (size_t i = 0; i < terms.size(); ++i)
                    for (size_t j = 0; j < terms.size(); ++j) h[a][b] += rows[a][i] * inv[i][j] * rows[b][j];
        figures.Leverage = (h[0][0] + h[1][1]) / 2;
        const long double m00 = 1 - h[0][0], m01 = -h[0][1], m11 = 1 - h[1][1];
        const long double det = m00 * m11 - m01 * m01;
        const long double ex = figures.DX, ey = figures.DY;
        figures.Standardised = std::sqrt((m11 * ex * ex - 2 * m01 * ex * ey + m00 * ey * ey) / det);
        f.Points.push_back(figures);
    }
    f.Rms = std::sqrt(squares / points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        f.Points[i].Standardised /= f.Rms;
        std::vector<TPair> others = points;
        others.erase(others.begin() + long(i));
        const auto mapped = Apply(kind, Terms(kind, others), points[i]);
        f.Points[i].LeaveOneOut = std::hypot(mapped[0] - points[i][2], mapped[1] - points[i][3]);
    }
    return f;
}

// A small fixture: the map coordinates of an affine map in metres of a
// national grid, typed with the small errors of a hand at work, the fifth
// point 12 m off in X.
inline std::vector<TPair> NationalGridPoints() {
    const long double tablet[6][2] = {{1200, 800},  {14800, 1500}, {15600, 11200},
                                      {900, 12100}, {8000, 6000},  {4000, 3500}};
    const long double error[6][2] = {{0.7L, -0.4L}, {-0.3L, 0.9L}, {0.2L, 0.1L}, {-0.8L, -0.5L}, {12, 0}, {0.4L, 0.6L}};
    std::vector<TPair> points;
    for (int i = 0; i < 6; ++i) {
        const long double x = tablet[i][0], y = tablet[i][1];
        points.push_back(
            {x, y, 0.5L * x + 0.02L * y + 512340 + error[i][0], -0.03L * x + 0.48L * y + 4123450 + error[i][1]});
    }
    return points;
}

}  // namespace plain
