#pragma once
#include <cstddef>
#include <vector>

// Dense matrices and their singular value decomposition in 80-bit extended
// reals, for the least-squares fits of the calibration: small systems (at
// most 40 rows), where plain and exact beats fast.

// A rows x cols matrix, row by row.
class TDenseMatrix {
public:
    TDenseMatrix() = default;
    TDenseMatrix(size_t rows, size_t cols) : rows(rows), cols(cols), values(rows * cols, 0.0L) {}
    long double& operator()(size_t r, size_t c) { return values[r * cols + c]; }
    long double operator()(size_t r, size_t c) const { return values[r * cols + c]; }
    size_t Rows() const { return rows; }
    size_t Cols() const { return cols; }

private:
    size_t rows = 0, cols = 0;
    std::vector<long double> values;
};

// A = U * diag(S) * V^T with U rows x cols (orthonormal columns where S is
// not 0), S descending and V cols x cols orthogonal.
struct TSvd {
    TDenseMatrix U;
    std::vector<long double> S;
    TDenseMatrix V;
};

// The decomposition by one-sided Jacobi rotations (Hestenes), accurate to
// the last bits of the type also for the small singular values that decide
// whether a fit is determined. A matrix with fewer rows than columns is
// taken with rows of zeros added below it, so U then has cols rows.
TSvd Svd(const TDenseMatrix& a);

// The singular values that count as not 0: those above CalEpsilon times the
// largest.
size_t SvdRank(const TSvd& svd);

// The least-squares solution x of A x = b (the one of least length where A
// does not fix it), from A's decomposition; only the singular values that
// count are inverted.
std::vector<long double> SvdSolve(const TSvd& svd, const std::vector<long double>& b);
