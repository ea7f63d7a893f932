/*
 * Decomposes a matrix by turning pairs of its columns until they are orthogonal, then reads the
 * singular values off as the column lengths. Svd sorts them in descending order, and SvdRank and
 * SvdSolve depend on that: the values that count are the first ones, so a rank is enough to pick
 * the columns to use.
 */
#include "calibration/svd.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "calibration/transform.h"

namespace {

constexpr int maxSweeps = 100;

// Both old values are read before either is written, since each new one needs both. Applying the
// same turn to u and v keeps u equal to the padded input times v.
void RotateColumns(TDenseMatrix& m, size_t p, size_t q, long double c, long double s) {
    for (size_t i = 0; i < m.Rows(); ++i) {
        const long double mp = m(i, p), mq = m(i, q);
        m(i, p) = c * mp - s * mq;
        m(i, q) = s * mp + c * mq;
    }
}

}  // namespace

TSvd Svd(const TDenseMatrix& a) {
    const size_t n = a.Cols();
    const size_t m = std::max(a.Rows(), n);
    TDenseMatrix u(m, n);
    for (size_t i = 0; i < a.Rows(); ++i)
        for (size_t j = 0; j < n; ++j) u(i, j) = a(i, j);
    TDenseMatrix v(n, n);
    for (size_t j = 0; j < n; ++j) v(j, j) = 1;

    // Pairs of columns are turned until every two are orthogonal to the
    // precision of the type; V gathers the turns.
    const long double eps = std::numeric_limits<long double>::epsilon();
    // Turning one pair can disturb pairs already done, so sweeps repeat until one passes without a
    // turn; the cap ends the loop if that does not happen.
    for (int sweep = 0; sweep < maxSweeps; ++sweep) {
        bool turned = false;
        for (size_t p = 0; p + 1 < n; ++p)
            for (size_t q = p + 1; q < n; ++q) {
                long double alpha = 0, beta = 0, gamma = 0;
                for (size_t i = 0; i < m; ++i) {
                    alpha += u(i, p) * u(i, p);
                    beta += u(i, q) * u(i, q);
                    gamma += u(i, p) * u(i, q);
                }
                // The test is relative to the two column lengths. A column of zeros gives 0 <= 0
                // and is skipped, which also keeps gamma from being 0 in the division below.
                if (std::fabs(gamma) <= eps * std::sqrt(alpha) * std::sqrt(beta)) continue;
                turned = true;
                const long double zeta = (beta - alpha) / (2 * gamma);
                // The smaller of the two possible turns, with |t| at most 1. For alpha = beta = 2
                // and gamma = 1, zeta is 0, t is 1 and c = s = 0.707; the squared lengths become 1
                // and 3 and the product 0.
                const long double t = std::copysign(1.0L, zeta) / (std::fabs(zeta) + std::hypot(1.0L, zeta));
                const long double c = 1 / std::hypot(1.0L, t);
                const long double s = c * t;
                RotateColumns(u, p, q, c, s);
                RotateColumns(v, p, q, c, s);
            }
        if (!turned) break;
    }

    std::vector<long double> norms(n);
    for (size_t j = 0; j < n; ++j) {
        long double sum = 0;
        for (size_t i = 0; i < m; ++i) sum += u(i, j) * u(i, j);
        norms[j] = std::sqrt(sum);
    }
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return norms[x] > norms[y]; });

    TSvd svd{TDenseMatrix(m, n), std::vector<long double>(n), TDenseMatrix(n, n)};
    for (size_t k = 0; k < n; ++k) {
        const size_t j = order[k];
        svd.S[k] = norms[j];
        // A column of length 0 has no direction, so it stays zero in U instead of being divided by
        // 0.
        for (size_t i = 0; i < m; ++i) svd.U(i, k) = norms[j] > 0 ? u(i, j) / norms[j] : 0;
        for (size_t i = 0; i < n; ++i) svd.V(i, k) = v(i, j);
    }
    return svd;
}

size_t SvdRank(const TSvd& svd) {
    if (svd.S.empty() || svd.S.front() == 0) return 0;
    const long double least = CalEpsilon * svd.S.front();
    return size_t(std::count_if(svd.S.begin(), svd.S.end(), [&](long double s) { return s > least; }));
}

std::vector<long double> SvdSolve(const TSvd& svd, const std::vector<long double>& b) {
    const size_t n = svd.V.Rows();
    std::vector<long double> x(n, 0.0L);
    const size_t rank = SvdRank(svd);
    for (size_t k = 0; k < rank; ++k) {
        long double along = 0;
        // b may be shorter than U when rows were added; the missing entries count as 0.
        for (size_t i = 0; i < svd.U.Rows() && i < b.size(); ++i) along += svd.U(i, k) * b[i];
        along /= svd.S[k];
        for (size_t i = 0; i < n; ++i) x[i] += along * svd.V(i, k);
    }
    return x;
}
