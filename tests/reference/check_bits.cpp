// The raw bits of the core's sin, cos and atan2 over the arguments of tests/reference/BitsDigest.h,
// against the digest of MPFR's correctly rounded results (bits_digest recorded it, and re-derives it
// where MPFR is present): one unit in the last place of one result shows. Plain C++ with no Qt and
// no MPFR (where the core needs none), so that it runs on every target, MinGW included.
//
// Usage: check_bits DIGEST        compare; exit 1 naming each part that differs
//        check_bits --write FILE  record what the core computes
#include "BitsDigest.h"

#include <cstdio>
#include <cstring>

namespace {

using namespace twolink;

struct TCore
{
    void SinCos(const Extended& x, bitsdigest::TBits& sine, bitsdigest::TBits& cosine)
    {
        sine = bitsdigest::BitsOf(Sin(x));
        cosine = bitsdigest::BitsOf(Cos(x));
    }
    bitsdigest::TBits Atan2(const Extended& y, const Extended& x)
    {
        return bitsdigest::BitsOf(twolink::Atan2(y, x));
    }
};

} // namespace

int main(int argc, char** argv)
{
    TCore core;
    return twolink::bitsdigest::DigestMain("check_bits", "MPFR", core, argc, argv);
}
