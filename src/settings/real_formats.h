#pragma once
#include <array>
#include <cstdint>

// The two real-number formats of the configuration file, encoded and
// decoded bit by bit, so that the file is the same whatever the machine's
// own long double looks like.

// The 80-bit extended format: 8 bytes of significand with an explicit
// integer bit, then 2 bytes of sign (top bit) and exponent biased by 16383,
// little-endian.
using TExtendedBytes = std::array<uint8_t, 10>;

// The nearest encoding of v (exact where long double is the 80-bit format
// itself); infinities and NaN get the format's own encodings.
TExtendedBytes EncodeExtended(long double v);

// The value of an encoding. False, with v untouched, for what is not a
// finite number: infinities, NaNs, and the encodings the format leaves
// without a value (a non-zero exponent with the integer bit clear, or the
// top exponent with any significand). Zeros keep their sign; denormals,
// also those with the integer bit set, are the tiny numbers they stand for.
[[nodiscard]] bool DecodeExtended(const TExtendedBytes& b, long double& v);

// The 6-byte real, used only for the program's version: byte 0 is the
// exponent biased by 129 (0 means zero), bytes 1 to 5 a 39-bit fraction in
// their low bits and the sign in the top bit of byte 5.
using TReal48Bytes = std::array<uint8_t, 6>;
long double DecodeReal48(const TReal48Bytes& b);
