#include "kinematics/Elbow.h"

#include <cmath>
#include <cstdlib>

namespace twolink {

TExtendedPoint Elbow1;
TExtendedPoint Elbow2;

long double PointDistance(TPoint a, TPoint b)
{
    // |dx| and |dy| stay below 2^32, so each square is exact in 64 bits and in the 64-bit
    // mantissa of long double; only a sum beyond 2^64 is ever rounded.
    const unsigned long long dx
        = static_cast<unsigned long long>(std::llabs(static_cast<long long>(a.X) - b.X));
    const unsigned long long dy
        = static_cast<unsigned long long>(std::llabs(static_cast<long long>(a.Y) - b.Y));
    return std::sqrt(static_cast<long double>(dx * dx) + static_cast<long double>(dy * dy));
}

long double VectorAngle(TPoint p)
{
    return std::atan2(static_cast<long double>(p.Y), static_cast<long double>(p.X)) * RadToDeg;
}

long double VectorAngle360(TPoint p)
{
    long double angle = VectorAngle(p);
    if (angle < 0)
        angle += 360;
    return angle;
}

void SolveElbow(TPoint t)
{
    const long double a = t.X - 200;
    const long double b = t.Y - 200;
    const long double k = ((a * a + b * b) + 10000 - 4900) / 2;

    if (a == 0 && b != 0) {
        Elbow2.y = k / b;
        Elbow1.y = Elbow2.y;
        Elbow1.x = std::sqrt(10000 - Elbow1.y * Elbow1.y);
        Elbow2.x = -Elbow1.x;
    } else if (a != 0 && b == 0) {
        Elbow2.x = k / a;
        Elbow1.x = Elbow2.x;
        Elbow1.y = std::sqrt(10000 - Elbow1.x * Elbow2.x);
        Elbow2.y = -Elbow1.y;
    } else if (a != 0 && b != 0) {
        const long double disc = b * b * k * k - (a * a + b * b) * (k * k - a * 10000 * a);
        Elbow1.y = (std::sqrt(disc) + b * k) / (a * a + b * b);
        Elbow2.y = (b * k - std::sqrt(disc)) / (a * a + b * b);
        Elbow1.x = (k - b * Elbow1.y) / a;
        Elbow2.x = (k - b * Elbow2.y) / a;
    }
    Elbow1.x += 200;
    Elbow1.y += 200;
    Elbow2.x += 200;
    Elbow2.y += 200;
}

} // namespace twolink
