#pragma once

// Exponents and powers of two read and made from the bits of double and of the x87 format, for the
// word arithmetic, which calls no C library function (ldexp, ilogb and their kin included).

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>

namespace twolink::floatbits {

// 2^exponent, for exponent from -1022 to 1023.
inline double PowerOfTwo(int exponent)
{
    return std::bit_cast<double>(static_cast<std::uint64_t>(exponent + 1023) << 52);
}

// The exponent e of a normal x, 2^e <= |x| < 2^(e+1).
inline int Exponent(double x)
{
    return static_cast<int>((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7ff) - 1023;
}

// The 52 stored bits of a normal x's significand, with the leading one above them.
inline std::uint64_t Significand(double x)
{
    return (std::bit_cast<std::uint64_t>(x) & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
}

#if LDBL_MANT_DIG == 64

// The x87 format in memory (little-endian): the 64-bit significand with its leading bit, then the
// sign and a 15-bit exponent biased by 16383.
struct TX87
{
    std::uint64_t Significand = 0;
    std::uint16_t SignExponent = 0;
};

inline TX87 X87Of(long double x)
{
    TX87 bits;
    std::memcpy(&bits.Significand, &x, sizeof bits.Significand);
    std::memcpy(&bits.SignExponent, reinterpret_cast<const char*>(&x) + sizeof bits.Significand,
        sizeof bits.SignExponent);
    return bits;
}

inline long double FromX87(TX87 bits)
{
    long double x = 0;
    std::memcpy(&x, &bits.Significand, sizeof bits.Significand);
    std::memcpy(
        reinterpret_cast<char*>(&x) + sizeof bits.Significand, &bits.SignExponent, sizeof bits.SignExponent);
    return x;
}

// 2^exponent, for exponent from -16382 to 16383.
inline long double PowerOfTwoX87(int exponent)
{
    return FromX87({ std::uint64_t(1) << 63, static_cast<std::uint16_t>(exponent + 16383) });
}

// The exponent e of a normal x, 2^e <= |x| < 2^(e+1).
inline int Exponent(long double x)
{
    return static_cast<int>(X87Of(x).SignExponent & 0x7fff) - 16383;
}

#endif

} // namespace twolink::floatbits
