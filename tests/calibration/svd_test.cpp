#include "calibration/svd.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TDenseMatrix Make(size_t rows, size_t cols, std::initializer_list<long double> values) {
    TDenseMatrix m(rows, cols);
    size_t k = 0;
    for (long double v : values) {
        m(k / cols, k % cols) = v;
        ++k;
    }
    return m;
}

// |U diag(S) V^T - A| and the orthogonality of U's and V's columns, to the
// precision of the type.
void ExpectDecomposes(const TDenseMatrix& a, const TSvd& svd) {
    const long double tol = 1e-16L;
    for (size_t i = 0; i < a.Rows(); ++i)
        for (size_t j = 0; j < a.Cols(); ++j) {
            long double sum = 0;
            for (size_t k = 0; k < a.Cols(); ++k) sum += svd.U(i, k) * svd.S[k] * svd.V(j, k);
            EXPECT_NEAR(double(sum), double(a(i, j)), double(tol * (1 + svd.S[0]))) << i << "," << j;
        }
    for (size_t p = 0; p < a.Cols(); ++p)
        for (size_t q = 0; q < a.Cols(); ++q) {
            long double v = 0;
            for (size_t i = 0; i < a.Cols(); ++i) v += svd.V(i, p) * svd.V(i, q);
            EXPECT_NEAR(double(v), p == q ? 1.0 : 0.0, double(tol)) << "V " << p << "," << q;
            if (svd.S[p] == 0 || svd.S[q] == 0) continue;
            long double u = 0;
            for (size_t i = 0; i < svd.U.Rows(); ++i) u += svd.U(i, p) * svd.U(i, q);
            EXPECT_NEAR(double(u), p == q ? 1.0 : 0.0, double(tol)) << "U " << p << "," << q;
        }
    for (size_t k = 1; k < svd.S.size(); ++k) EXPECT_GE(svd.S[k - 1], svd.S[k]) << "descending";
}

}  // namespace

TEST(SvdTest, DecomposesAndKnowsTheSingularValues) {
    // The singular values of [[3, 0], [4, 5]] are 3 sqrt(5) and sqrt(5).
    const TDenseMatrix a = Make(2, 2, {3, 0, 4, 5});
    const TSvd svd = Svd(a);
    ExpectDecomposes(a, svd);
    EXPECT_NEAR(double(svd.S[0]), 3 * std::sqrt(5.0), 1e-15);
    EXPECT_NEAR(double(svd.S[1]), std::sqrt(5.0), 1e-15);

    const TDenseMatrix tall = Make(5, 3, {1, 2, 3, -4, 5, 6, 7, -8, 9, 10, 11, -12, 0.5L, 0.25L, 1e-3L});
    ExpectDecomposes(tall, Svd(tall));
}

TEST(SvdTest, ARankDeficientMatrixHasItsZeroSingularValueAndSolvesByLeastLength) {
    // The third column is the sum of the first two.
    const TDenseMatrix a = Make(4, 3, {1, 2, 3, 4, 5, 9, 7, 8, 15, -1, 1, 0});
    const TSvd svd = Svd(a);
    ExpectDecomposes(a, svd);
    EXPECT_EQ(SvdRank(svd), 2u);
    EXPECT_LE(svd.S[2], 1e-17L * svd.S[0]);
    // b in the range of A: A (1, 1, 0) = (3, 9, 15, 0); the solution of least
    // length among (1 - t, 1 - t, t) is t = 2/3.
    const std::vector<long double> x = SvdSolve(svd, {3, 9, 15, 0});
    EXPECT_NEAR(double(x[0]), 1.0 / 3, 1e-17);
    EXPECT_NEAR(double(x[1]), 1.0 / 3, 1e-17);
    EXPECT_NEAR(double(x[2]), 2.0 / 3, 1e-17);
}

TEST(SvdTest, AWideMatrixIsTakenWithRowsOfZerosBelow) {
    const TDenseMatrix a = Make(1, 2, {3, 4});
    const TSvd svd = Svd(a);
    ASSERT_EQ(svd.U.Rows(), 2u);
    EXPECT_NEAR(double(svd.S[0]), 5, 1e-17);
    EXPECT_EQ(svd.S[1], 0);
    EXPECT_EQ(SvdRank(svd), 1u);
    // The null vector of (3, 4) is the last column of V.
    EXPECT_NEAR(double(3 * svd.V(0, 1) + 4 * svd.V(1, 1)), 0, 1e-17);
}
