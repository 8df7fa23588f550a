// The software extended type (SoftExtended) against the x87 format itself and against MPFR: every
// operation on any two values of the normal range and an integer must give x87's bits (arithmetic,
// square root, the integer-operand forms, rounding to integers, the 18 digits) or MPFR's correctly
// rounded result (atan2, sine, cosine). Results outside x87's normal range are not compared.
#include "Input.h"
#include "extended/NativeExtended.h"
#include "extended/SoftExtended.h"
#include "support/MpfrValue.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

static_assert(LDBL_MANT_DIG == 64, "the fuzz target compares with the x87 format");

using namespace twolink;

namespace {

using fuzz::TInput;

SoftExtended::TBits BitsOf(long double x)
{
    unsigned char bytes[sizeof x];
    std::memcpy(bytes, &x, sizeof x);
    std::uint64_t significand = 0;
    std::memcpy(&significand, bytes, 8);
    const int high = bytes[8] | bytes[9] << 8;
    if (significand == 0)
        return { (high & 0x8000) != 0, 0, 0 };
    return { (high & 0x8000) != 0, significand, (high & 0x7FFF) - 16383 - 63 };
}

// A value of x87's normal range or a signed zero, from ten bytes: 64 significand bits (the top
// one set), then the sign and an exponent, kept within `range` binades of 1.
SoftExtended Value(TInput& input, int range)
{
    const std::uint64_t significand = input.Bytes(8) | std::uint64_t(1) << 63;
    const auto word = static_cast<std::uint16_t>(input.Bytes(2));
    const bool negative = (word & 0x8000) != 0;
    if ((word & 0x7FFF) == 0x7FFF)
        return negative ? -SoftExtended(0) : SoftExtended(0);
    const int exponent = static_cast<int>(word & 0x7FFF) % (2 * range + 1) - range;
    return SoftExtended::FromBits(negative, significand, exponent - 63);
}

// Comparable with x87: zero, or normal.
bool Normal(long double x)
{
    return x == 0 || std::fpclassify(x) == FP_NORMAL;
}

// x87 keeps the soft result: zero, or within its exponent range.
bool InRange(const SoftExtended& soft)
{
    const SoftExtended::TBits bits = soft.Bits();
    return bits.significand == 0 || (bits.exponent + 63 >= -16382 && bits.exponent + 63 <= 16383);
}

void Same(const SoftExtended& soft, long double native)
{
    if (InRange(soft) && Normal(native) && !(soft.Bits() == BitsOf(native)))
        std::abort();
}

using testing::TMpfr;

void SameAsMpfr(const SoftExtended& soft, TMpfr& mpfr)
{
    if (!(soft.Bits() == TMpfr::Soft(mpfr.get()).Bits()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TInput input(data, size);
    const int range = (input.Bytes(1) & 1) ? 16000 : 70;
    const SoftExtended a = Value(input, range);
    const SoftExtended b = Value(input, range);
    const auto wide = static_cast<long long>(input.Bytes(8));
    const int small = static_cast<int>(static_cast<std::int8_t>(wide));
    const long double na = a.ToLongDouble();
    const long double nb = b.ToLongDouble();

    Same(a + b, na + nb);
    Same(a - b, na - nb);
    Same(a * b, na * nb);
    if (nb != 0)
        Same(a / b, na / nb);
    Same(Sqrt(a.IsNegative() ? -a : a), native::Sqrt(std::fabs(na)));
    // x87 converts an integer operand to the format first, exactly.
    for (const long long i : { wide, static_cast<long long>(small) }) {
        const auto n = static_cast<long double>(i);
        Same(a + i, na + n);
        Same(i + a, n + na);
        Same(a - i, na - n);
        Same(i - a, n - na);
        Same(a * i, na * n);
        Same(i * a, n * na);
        if (i != 0)
            Same(a / i, na / n);
        if (na != 0)
            Same(i / a, n / na);
    }
    Same(small - SoftExtended(small), static_cast<long double>(small) - static_cast<long double>(small));
    if (std::fabs(na) < 0x1p62L) {
        if (RoundToEven(a) != native::RoundToEven(na) || Truncate(a) != native::Truncate(na))
            std::abort();
    }
    if (na != 0 && !(Decimal18(a) == native::Decimal18(na)))
        std::abort();

    // The functions: MPFR's correctly rounded results.
    if (na != 0 || nb != 0) {
        TMpfr y(a);
        TMpfr x(b);
        mpfr_atan2(y.get(), y.get(), x.get(), MPFR_RNDN);
        SameAsMpfr(Atan2(a, b), y);
    }
    if (a.Bits().exponent < 1000) {
        TMpfr s(a);
        mpfr_sin(s.get(), s.get(), MPFR_RNDN);
        SameAsMpfr(Sin(a), s);
        TMpfr c(a);
        mpfr_cos(c.get(), c.get(), MPFR_RNDN);
        SameAsMpfr(Cos(a), c);
    }
    return 0;
}
