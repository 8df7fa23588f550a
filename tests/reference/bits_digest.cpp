// MPFR's correctly rounded sin, cos and atan2 (64 bits, to nearest) over the arguments of
// tests/reference/BitsDigest.h: records the digest check_bits holds the core to, and checks the
// recorded one, so that it is never a number nobody can re-derive.
//
// Usage: bits_digest --write FILE  record
//        bits_digest DIGEST        compare; exit 1 naming each part that differs
#include "BitsDigest.h"

#include "MpfrRegisters.h"

#include <cstdio>
#include <cstring>

namespace {

using namespace twolink;
using bitsdigest::TBits;

class TMpfr : testing::TMpfrRegisters
{
public:
    void SinCos(const Extended& x, TBits& sine, TBits& cosine)
    {
        Set(a_, x);
        mpfr_sin(b_, a_, MPFR_RNDN);
        sine = BitsOf(b_);
        mpfr_cos(b_, a_, MPFR_RNDN);
        cosine = BitsOf(b_);
    }
    TBits Atan2(const Extended& y, const Extended& x)
    {
        Set(a_, y);
        Set(b_, x);
        mpfr_atan2(a_, a_, b_, MPFR_RNDN);
        return BitsOf(a_);
    }

private:
    static void Set(mpfr_t to, const Extended& x)
    {
        const TBits bits = bitsdigest::BitsOf(x);
        mpfr_set_uj_2exp(to, bits.Significand, bits.Exponent, MPFR_RNDN);
        if (bits.Negative)
            mpfr_neg(to, to, MPFR_RNDN);
    }
    // The 64-bit significand of a value MPFR holds at 64 bits, with its exponent.
    static TBits BitsOf(mpfr_srcptr v)
    {
        if (mpfr_zero_p(v))
            return { mpfr_signbit(v) != 0, 0, 0 };
        mpz_t z;
        mpz_init(z);
        const mpfr_exp_t exponent = mpfr_get_z_2exp(z, v);
        const bool negative = mpz_sgn(z) < 0;
        mpz_abs(z, z);
        std::uint64_t significand = 0;
        mpz_export(&significand, nullptr, -1, sizeof significand, 0, 0, z);
        mpz_clear(z);
        return { negative, significand, static_cast<int>(exponent) };
    }
};

} // namespace

int main(int argc, char** argv)
{
    TMpfr mpfr;
    return twolink::bitsdigest::DigestMain("bits_digest", "the recorded digest", mpfr, argc, argv);
}
