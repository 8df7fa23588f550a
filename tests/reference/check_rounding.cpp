// The native extended type's atan2, sin and cos are computed in double words, then in x87 words
// where that rounding is in doubt, and rounded from there; no library decides the rare cases where
// both leave it in doubt (the Settled functions of extended/NativeExtended.h give nothing). This
// program shows that the program's own arguments include none: the arc tracer's angles
// a * pi / 180 for whole degrees a, and the arm's angles atan2(y, x) of whole vectors. Where MPFR
// is there, each settled value is also compared with MPFR's correctly rounded one, so that a wrong
// error term (a bound the rounding trusts, broken) shows as a wrong value. Plain C++ with no Qt,
// and without MPFR where there is none, so that it also runs for MinGW.
//
// Usage: check_rounding                 degrees -2^18..2^18 and vectors up to 512 either way
//        check_rounding FROM TO         degrees FROM..TO only (every whole degree the arc command
//                                       can reach is -2^31 - 360..2^31 + 359; run it in parts)
#include "extended/NativeExtended.h"

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <optional>

#ifdef TWOLINK_ROUNDING_AGAINST_MPFR
#include "MpfrRegisters.h"
#endif

namespace {

using namespace twolink;
long long doubtful = 0;
long long wrong = 0;
long long checked = 0;

#ifdef TWOLINK_ROUNDING_AGAINST_MPFR
// f(y, x) or f(x) by MPFR at 64 bits, to nearest: exact conversions both ways for the x87 format.
class TMpfr : testing::TMpfrRegisters
{
public:
    long double Unary(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), long double x)
    {
        mpfr_set_ld(a_, x, MPFR_RNDN);
        f(a_, a_, MPFR_RNDN);
        return mpfr_get_ld(a_, MPFR_RNDN);
    }
    long double Atan2(long double y, long double x)
    {
        mpfr_set_ld(a_, y, MPFR_RNDN);
        mpfr_set_ld(b_, x, MPFR_RNDN);
        mpfr_atan2(a_, a_, b_, MPFR_RNDN);
        return mpfr_get_ld(a_, MPFR_RNDN);
    }
};
TMpfr mpfr;
#endif

// `exact` is MPFR's value where there is MPFR, nothing elsewhere.
void Check(const std::optional<long double>& settled, const std::optional<long double>& exact,
    const char* what, long long a, long long b = 0)
{
    ++checked;
    if (!settled) {
        if (++doubtful <= 20)
            std::printf("  %s(%lld, %lld): rounding in doubt\n", what, a, b);
    } else if (exact && !(*settled == *exact)) {
        if (++wrong <= 20)
            std::printf("  %s(%lld, %lld): %La, MPFR %La\n", what, a, b, *settled, *exact);
    }
}

#ifdef TWOLINK_ROUNDING_AGAINST_MPFR
std::optional<long double> MpfrSin(long double x)
{
    return mpfr.Unary(mpfr_sin, x);
}
std::optional<long double> MpfrCos(long double x)
{
    return mpfr.Unary(mpfr_cos, x);
}
std::optional<long double> MpfrAtan2(long double y, long double x)
{
    return mpfr.Atan2(y, x);
}
#else
// No MPFR here: the rounding's bound alone is checked.
std::optional<long double> MpfrSin(long double)
{
    return std::nullopt;
}
std::optional<long double> MpfrCos(long double)
{
    return std::nullopt;
}
std::optional<long double> MpfrAtan2(long double, long double)
{
    return std::nullopt;
}
#endif

void Degrees(long long from, long long to)
{
    const long double pi = native::ExtendedPi();
    for (long long a = from; a <= to; ++a) {
        // As the arc tracer forms it: multiplied first, then divided.
        const long double rad = static_cast<long double>(a) * pi / 180;
        if (rad == 0)
            continue;
        Check(native::SettledSin(rad), MpfrSin(rad), "sin of degrees", a);
        Check(native::SettledCos(rad), MpfrCos(rad), "cos of degrees", a);
    }
}

void Vectors(int limit)
{
    for (int y = -limit; y <= limit; ++y)
        for (int x = -limit; x <= limit; ++x)
            if (x != 0 && y != 0)
                Check(native::SettledAtan2(y, x), MpfrAtan2(y, x), "atan2", y, x);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3) {
        Degrees(std::atoll(argv[1]), std::atoll(argv[2]));
    } else if (argc == 1) {
        Degrees(-(1LL << 18), 1LL << 18);
        Vectors(512);
    } else {
        std::fprintf(stderr, "usage: check_rounding [FROM TO]\n");
        return 2;
    }
#ifdef TWOLINK_ROUNDING_AGAINST_MPFR
    std::printf(
        "%lld results, %lld with their rounding in doubt, %lld not MPFR's\n", checked, doubtful, wrong);
#else
    std::printf("%lld results, %lld with their rounding in doubt (no MPFR here to compare the values with)\n",
        checked, doubtful);
#endif
    return doubtful == 0 && wrong == 0 ? 0 : 1;
}
