#include "settings/real_formats.h"

#include <cmath>

namespace {

constexpr int ExtendedBias = 16383;
constexpr uint16_t ExtendedTopExponent = 0x7FFF;
constexpr uint64_t IntegerBit = uint64_t(1) << 63;
// A significand of 64 bits, integer bit first: value = m * 2^(e - bias - 63).
constexpr int SignificandBits = 64;

TExtendedBytes Pack(bool negative, uint16_t exponent, uint64_t significand) {
    TExtendedBytes b{};
    for (size_t i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(significand >> (8 * i));
    const uint16_t top = static_cast<uint16_t>((negative ? 0x8000 : 0) | (exponent & ExtendedTopExponent));
    b[8] = static_cast<uint8_t>(top);
    b[9] = static_cast<uint8_t>(top >> 8);
    return b;
}

}  // namespace

TExtendedBytes EncodeExtended(long double v) {
    const bool negative = std::signbit(v);
    if (std::isnan(v)) return Pack(negative, ExtendedTopExponent, IntegerBit | (IntegerBit >> 1));
    if (std::isinf(v)) return Pack(negative, ExtendedTopExponent, IntegerBit);
    const long double a = std::fabs(v);
    if (a == 0) return Pack(negative, 0, 0);
    int e = 0;
    const long double fraction = std::frexp(a, &e);  // a = fraction * 2^e, fraction in [0.5, 1)
    int exponent = e - 1 + ExtendedBias;
    if (exponent <= 0) {
        // Too small for the integer bit: a denormal, scaled by the smallest exponent.
        const long double m = std::ldexp(a, ExtendedBias - 1 + SignificandBits - 1);
        return Pack(negative, 0, static_cast<uint64_t>(m));
    }
    // fraction * 2^64 is below 2^64 and exact: the significand has at most 64 bits.
    const long double m = std::ldexp(fraction, SignificandBits);
    return Pack(negative, static_cast<uint16_t>(exponent), static_cast<uint64_t>(m));
}

bool DecodeExtended(const TExtendedBytes& b, long double& v) {
    uint64_t significand = 0;
    for (size_t i = 8; i-- > 0;) significand = (significand << 8) | b[i];
    const uint16_t top = static_cast<uint16_t>(b[8] | (b[9] << 8));
    const bool negative = (top & 0x8000) != 0;
    const int exponent = top & ExtendedTopExponent;
    if (exponent == ExtendedTopExponent) return false;
    if (exponent != 0 && (significand & IntegerBit) == 0) return false;
    // A zero exponent scales like the smallest normal one, with or without the integer bit.
    const int scale = (exponent == 0 ? 1 : exponent) - ExtendedBias - (SignificandBits - 1);
    const long double magnitude = std::ldexp(static_cast<long double>(significand), scale);
    v = negative ? -magnitude : magnitude;
    return true;
}

long double DecodeReal48(const TReal48Bytes& b) {
    if (b[0] == 0) return 0;
    uint64_t fraction = 0;
    for (size_t i = 5; i >= 1; --i) fraction = (fraction << 8) | b[i];
    const bool negative = (fraction >> 39) & 1;
    fraction &= (uint64_t(1) << 39) - 1;
    const long double magnitude = std::ldexp(static_cast<long double>(fraction | (uint64_t(1) << 39)), b[0] - 129 - 39);
    return negative ? -magnitude : magnitude;
}
