// The native extended type's atan2, sin and cos are computed in double words, then in x87 words
// where that rounding is in doubt, and rounded from there; no library decides the rare cases where
// both leave it in doubt (the Settled functions of core/NativeExtended.h give nothing). This
// program shows that the program's own arguments include none: the arc tracer's angles
// a * pi / 180 for whole degrees a, and the arm's angles atan2(y, x) of whole vectors. Plain C++
// with no Qt and no MPFR, so that it also runs for MinGW.
//
// Usage: check_rounding                 degrees -2^18..2^18 and vectors up to 512 either way
//        check_rounding FROM TO         degrees FROM..TO only (every whole degree the arc command
//                                       can reach is -2^31 - 360..2^31 + 359; run it in parts)
#include "core/NativeExtended.h"

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using namespace twolink;
long long doubtful = 0;
long long checked = 0;

void Check(const std::optional<long double>& settled, const char* what, long long a, long long b = 0)
{
    ++checked;
    if (!settled && ++doubtful <= 20)
        std::printf("  %s(%lld, %lld): rounding in doubt\n", what, a, b);
}

void Degrees(long long from, long long to)
{
    const long double pi = native::ExtendedPi();
    for (long long a = from; a <= to; ++a) {
        // As the arc tracer forms it: multiplied first, then divided.
        const long double rad = static_cast<long double>(a) * pi / 180;
        if (rad == 0)
            continue;
        Check(native::SettledSin(rad), "sin of degrees", a);
        Check(native::SettledCos(rad), "cos of degrees", a);
    }
}

void Vectors(int limit)
{
    for (int y = -limit; y <= limit; ++y)
        for (int x = -limit; x <= limit; ++x)
            if (x != 0 && y != 0)
                Check(native::SettledAtan2(y, x), "atan2", y, x);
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
    std::printf("%lld results, %lld with their rounding in doubt\n", checked, doubtful);
    return doubtful == 0 ? 0 : 1;
}
