#pragma once

// A value of the software extended type as an MPFR number of 64 bits and back, for checking the
// type against MPFR's own results. Qt-free, like the type.

#include "extended/SoftExtended.h"

#include <cstdint>

namespace twolink::testing {

// MPFR's own results at 64 bits, which the soft type's quick binary128 path must give too.
class TMpfr
{
public:
    explicit TMpfr(const SoftExtended& x)
    {
        mpfr_init2(value_, 64);
        const SoftExtended::TBits bits = x.Bits();
        mpfr_set_uj_2exp(value_, bits.significand, bits.exponent, MPFR_RNDN);
        if (bits.negative)
            mpfr_neg(value_, value_, MPFR_RNDN);
    }
    TMpfr(const TMpfr&) = delete;
    TMpfr& operator=(const TMpfr&) = delete;
    ~TMpfr() { mpfr_clear(value_); }
    mpfr_ptr get() { return value_; }

    static SoftExtended Soft(mpfr_srcptr x)
    {
        if (mpfr_zero_p(x))
            return mpfr_signbit(x) ? -SoftExtended(0) : SoftExtended(0);
        mpz_t z;
        mpz_init(z);
        const mpfr_exp_t exponent = mpfr_get_z_2exp(z, x);
        std::uint64_t significand = 0;
        mpz_export(&significand, nullptr, -1, sizeof significand, 0, 0, z);
        const bool negative = mpz_sgn(z) < 0;
        mpz_clear(z);
        return SoftExtended::FromBits(negative, significand, static_cast<int>(exponent));
    }

private:
    mpfr_t value_;
};

} // namespace twolink::testing
