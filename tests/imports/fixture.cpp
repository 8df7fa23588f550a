// Refers to libm's functions the import check must name, and to neighbours it must not.
extern "C" {
long double sinl(long double);
float cosf(float);
void sincosl(long double, long double*, long double*);
float atan2f(float, float);
// The type is plain double; under C linkage the symbol carries only the name, so the import is the
// same whatever types are declared.
double fmaf128(double);
double __sinieee128(double);
long double scalbnl(long double, int);
int ilogb(double);
double __fma_finite(double, double, double);
double sinh(double);
double fmax(double, double);
double atan(double);
long double ldexpl(long double, int);
long double nearbyintl(long double);
double cbrt(double);
}

namespace twolink::imports_fixture {

// Calls each function declared above once, so that each name is imported. The argument comes from
// the caller, which keeps the calls from being folded into constants.
long double Use(long double x)
{
    long double s = 0;
    long double c = 0;
    sincosl(x, &s, &c);
    const auto d = static_cast<double>(x);
    const auto f = static_cast<float>(x);
    return sinl(x) + cosf(f) + s + c + atan2f(f, f) + fmaf128(d) + __sinieee128(d) + scalbnl(x, 1) + ilogb(d)
        + __fma_finite(d, d, d) + sinh(d) + fmax(d, d) + atan(d) + ldexpl(x, 1) + nearbyintl(x) + cbrt(d);
}

}
