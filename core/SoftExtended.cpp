#include "core/SoftExtended.h"

#include <cassert>

namespace twolink {

SoftExtended SoftExtended::FromLongDouble(long double value) noexcept
{
    SoftExtended result;
    TView out(result);
    mpfr_set_ld(out, value, MPFR_RNDN);
    result.Keep(out);
    return result;
}

long double SoftExtended::ToLongDouble() const noexcept
{
    return mpfr_get_ld(TView(*this), MPFR_RNDN);
}

SoftExtended Atan2(const SoftExtended& y, const SoftExtended& x) noexcept
{
    return SoftExtended::Compute<mpfr_atan2>(y, x);
}

SoftExtended Sin(const SoftExtended& x) noexcept
{
    return SoftExtended::Compute<mpfr_sin>(x);
}

SoftExtended Cos(const SoftExtended& x) noexcept
{
    return SoftExtended::Compute<mpfr_cos>(x);
}

TDecimal Decimal18(const SoftExtended& x) noexcept
{
    TDecimal result;
    result.Negative = x.IsNegative();
    const SoftExtended::TView view(x);
    if (mpfr_zero_p(static_cast<mpfr_srcptr>(view)))
        return result;
    char buf[18 + 2];
    mpfr_exp_t exponent = 0;
    [[maybe_unused]] const char* text = mpfr_get_str(buf, &exponent, 10, 18, view, MPFR_RNDN);
    assert(text != nullptr && mpfr_regular_p(static_cast<mpfr_srcptr>(view)));
    // "-ddd...", meaning 0.ddd... * 10^exponent.
    const char* p = buf + (result.Negative ? 1 : 0);
    for (std::size_t i = 0; i < result.Digits.size(); ++i)
        result.Digits[i] = p[i] - '0';
    result.Exponent = static_cast<int>(exponent - 1);
    return result;
}

} // namespace twolink
