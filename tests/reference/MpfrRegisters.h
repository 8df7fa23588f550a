#pragma once

// Two MPFR numbers of 64 bits, the x87 format's precision, for the checks that ask MPFR for a
// correctly rounded result to compare with.

#include <mpfr.h>

namespace twolink::testing {

class TMpfrRegisters
{
public:
    TMpfrRegisters() { mpfr_inits2(64, a_, b_, static_cast<mpfr_ptr>(nullptr)); }
    ~TMpfrRegisters() { mpfr_clears(a_, b_, static_cast<mpfr_ptr>(nullptr)); }
    TMpfrRegisters(const TMpfrRegisters&) = delete;
    TMpfrRegisters& operator=(const TMpfrRegisters&) = delete;

protected:
    mpfr_t a_;
    mpfr_t b_;
};

} // namespace twolink::testing
