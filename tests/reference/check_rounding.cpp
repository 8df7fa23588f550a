// The native extended type's atan2, sin and cos are computed in x87 words and rounded from there;
// no library decides the rare cases where that rounding is in doubt (Rounded in core/DoubleWord.h
// gives nothing). This program shows that the program's own arguments include none: the arc
// tracer's angles a * pi / 180 for whole degrees a, and the arm's angles atan2(y, x) of whole
// vectors. Plain C++ with no Qt and no MPFR, so that it also runs for MinGW.
//
// Usage: check_rounding                 degrees -2^18..2^18 and vectors up to 512 either way
//        check_rounding FROM TO         degrees FROM..TO only (every whole degree the arc command
//                                       can reach is -2^31 - 360..2^31 + 359; run it in parts)
#include "core/DoubleWord.h"
#include "core/NativeExtended.h"

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using namespace twolink;
using doubleword::TExtendedWord;

long long doubtful = 0;
long long checked = 0;

void Check(const std::optional<TExtendedWord>& w, const char* what, long long a, long long b = 0)
{
    ++checked;
    if (w && doubleword::Rounded(*w))
        return;
    if (++doubtful <= 20)
        std::printf("  %s(%lld, %lld): %s\n", what, a, b, w ? "rounding in doubt" : "no word result");
}

void Degrees(long long from, long long to)
{
    const long double pi = native::ExtendedPi();
    for (long long a = from; a <= to; ++a) {
        // As the arc tracer forms it: multiplied first, then divided.
        const long double rad = static_cast<long double>(a) * pi / 180;
        if (rad == 0)
            continue;
        const auto both = doubleword::SinCos(TExtendedWord { rad, 0 });
        Check(both ? std::optional(both->Sin) : std::nullopt, "sin of degrees", a);
        Check(both ? std::optional(both->Cos) : std::nullopt, "cos of degrees", a);
    }
}

void Vectors(int limit)
{
    for (int y = -limit; y <= limit; ++y)
        for (int x = -limit; x <= limit; ++x)
            if (x != 0 && y != 0)
                Check(doubleword::Atan2(TExtendedWord { static_cast<long double>(y), 0 },
                          TExtendedWord { static_cast<long double>(x), 0 }),
                    "atan2", y, x);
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
