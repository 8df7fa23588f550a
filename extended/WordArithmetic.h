#pragma once

// The word arithmetic behind extended/DoubleWord.h, generic over the floating-point type: double
// (DoubleWord.cpp) and the x87 format (ExtendedWord.cpp). Built with floating-point contraction
// off: the error-free sums below rely on every operation being rounded on its own.
//
// No C library function is called, and no fused multiply-add: the words must be the same bits on
// every target, and a library's fma, where the processor has none, is not always correctly rounded
// (mingw-w64's is not). The exact product is Dekker's and the cross terms of products are rounded
// products, in double as in x87, so that every word, not only the results rounded from them, is
// the same on every target, underflow included. A fused instruction would save a few operations a
// product where there is one, but x86-64's baseline has none.
//
// The building blocks are those of Joldes, Muller and Popescu, "Tight and rigorous error bounds for
// basic building blocks of double-word arithmetic" (ACM TOMS 44(2), 2017). With u the unit
// roundoff (2^-53 for double, 2^-64 for x87) their proven relative errors are: a sum 3u^2 (2u^2
// with one number), a product 5u^2 (2u^2 with one number), a quotient 16u^2; with the cross terms
// rounded rather than fused, at most 3u^2 more, which the reckonings below include.

#include "extended/DoubleWord.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <type_traits>

namespace twolink::doubleword {

// Each type's tables and constants: ArcTangentTable, SineTable, CosineTable, HalfPi, Pi,
// HalfPiParts (pi/2 as the sum of five numbers, each the nearest to what the others leave),
// TwoOverPi, SineSeries (-1/3!, 1/5!, ... 1/13!), CosineSeries (-1/2!, ... -1/14!), for double
// SineTail and CosineTail (the series after their second terms, in doubles), SmallestReduced
// (below it the reduction's error bound no longer holds).
template <typename T> struct TConstants;

// Exact when |a| >= |b| or a == 0.
template <typename T> TWord<T> FastTwoSum(T a, T b)
{
    const T s = a + b;
    return { s, b - (s - a) };
}

// Exact.
template <typename T> TWord<T> TwoSum(T a, T b)
{
    const T s = a + b;
    const T a1 = s - b;
    const T b1 = s - a1;
    return { s, (a - a1) + (b - b1) };
}

// Exact, barring underflow and overflow (|a|, |b| below 2^995 for double, 2^16350 for x87):
// Dekker's splitting of each factor into halves whose products are exact.
template <typename T> TWord<T> TwoProduct(T a, T b)
{
    const T p = a * b;
    // 2^ceil(digits / 2) + 1
    constexpr T factor = std::is_same_v<T, double> ? T(134217729.0) : T(4294967297.0L);
    const T ta = factor * a;
    const T ah = ta - (ta - a);
    const T al = a - ah;
    const T tb = factor * b;
    const T bh = tb - (tb - b);
    const T bl = b - bh;
    return { p, ((ah * bh - p) + ah * bl + al * bh) + al * bl };
}

// v rounded to the nearest whole number, ties to even (what nearbyint gives in the default mode),
// for |v| < 2^62. The rest v - whole is exact: its bits are v's own.
template <typename T> long long NearestInteger(T v)
{
    const auto whole = static_cast<long long>(v);
    const T rest = v - static_cast<T>(whole);
    const bool odd = (whole & 1) != 0;
    if (rest > T(0.5) || (rest == T(0.5) && odd))
        return whole + 1;
    if (rest < T(-0.5) || (rest == T(-0.5) && odd))
        return whole - 1;
    return whole;
}

template <typename T> TWord<T> Negated(TWord<T> x)
{
    return { -x.Hi, -x.Lo };
}

template <typename T> TWord<T> Add(TWord<T> x, T y)
{
    const TWord<T> s = TwoSum(x.Hi, y);
    return FastTwoSum(s.Hi, x.Lo + s.Lo);
}

template <typename T> TWord<T> Add(TWord<T> x, TWord<T> y)
{
    const TWord<T> s = TwoSum(x.Hi, y.Hi);
    const TWord<T> t = TwoSum(x.Lo, y.Lo);
    const TWord<T> v = FastTwoSum(s.Hi, s.Lo + t.Hi);
    return FastTwoSum(v.Hi, t.Lo + v.Lo);
}

template <typename T> TWord<T> Multiply(TWord<T> x, T y)
{
    const TWord<T> c = TwoProduct(x.Hi, y);
    return FastTwoSum(c.Hi, x.Lo * y + c.Lo);
}

template <typename T> TWord<T> Multiply(TWord<T> x, TWord<T> y)
{
    const TWord<T> c = TwoProduct(x.Hi, y.Hi);
    return FastTwoSum(c.Hi, c.Lo + (x.Lo * y.Hi + x.Hi * y.Lo));
}

template <typename T> TWord<T> Divide(TWord<T> x, TWord<T> y)
{
    const T th = x.Hi / y.Hi;
    const TWord<T> r = Multiply(y, th);
    const T delta = (x.Hi - r.Hi) + (x.Lo - r.Lo);
    return FastTwoSum(th, delta / y.Hi);
}

template <typename T> bool Greater(TWord<T> a, TWord<T> b)
{
    return a.Hi > b.Hi || (a.Hi == b.Hi && a.Lo > b.Lo);
}

// atan2 from atan on [0, 1] (ArcTangent, one for each type, given the quotient's numerator and
// denominator, 0 <= numerator <= denominator). The reflections subtract an angle from
// a constant at least twice its size, so they keep its relative error (plus 3u^2 each).
template <typename T, typename ArcTangentOf>
TWord<T> ReflectedAtan2(TWord<T> y, TWord<T> x, ArcTangentOf arcTangent)
{
    const bool negativeY = y.Hi < 0;
    const bool negativeX = x.Hi < 0;
    if (negativeY)
        y = Negated(y);
    if (negativeX)
        x = Negated(x);
    const bool steep = Greater(y, x);
    TWord<T> angle = steep ? arcTangent(x, y) : arcTangent(y, x);
    if (steep)
        angle = Add(TConstants<T>::HalfPi, Negated(angle));
    if (negativeX)
        angle = Add(TConstants<T>::Pi, Negated(angle));
    return negativeY ? Negated(angle) : angle;
}

// The sum of the N numbers, exactly as an expansion (Shewchuk's Grow-Expansion with zero
// elimination), then compressed (his Compress) so that its largest part is within a unit of the
// sum; returned as that part and the next, within about 2u^2 of the sum.
template <typename T, std::size_t N> TWord<T> Sum(const std::array<T, N>& terms)
{
    std::array<T, N> e {};
    std::size_t m = 0;
    for (const T term : terms) {
        T q = term;
        std::size_t k = 0;
        for (std::size_t i = 0; i < m; ++i) {
            const TWord<T> s = TwoSum(q, e[i]);
            q = s.Hi;
            if (s.Lo != 0)
                e[k++] = s.Lo;
        }
        if (q != 0)
            e[k++] = q;
        m = k;
    }
    if (m == 0)
        return {};
    std::array<T, N> g {};
    T q = e[m - 1];
    std::size_t bottom = m - 1;
    for (std::size_t i = m - 1; i-- > 0;) {
        const TWord<T> s = FastTwoSum(q, e[i]);
        q = s.Hi;
        if (s.Lo != 0) {
            g[bottom--] = q;
            q = s.Lo;
        }
    }
    g[bottom] = q;
    std::array<T, N> h {};
    std::size_t top = 0;
    for (std::size_t i = bottom + 1; i < m; ++i) {
        const TWord<T> s = FastTwoSum(g[i], q);
        q = s.Hi;
        if (s.Lo != 0)
            h[top++] = s.Lo;
    }
    return FastTwoSum(q, top > 0 ? h[top - 1] : T(0));
}

// sin and cos of r, |r| <= pi/4 (and a little): sin(c) and cos(c) from the tables for the nearest
// c = i / 64, and sin(d), cos(d) for d = r - c, |d| <= 1/128, by their series.
//
// The error, relative to each result: d is exact. The series run in words by Horner's rule on
// z = d^2 (within 8u^2 of it); they stop before d^15/15! and d^16/16!, below 2^-130 of the sum.
// Each step's own error is at most 11u^2 (a product and a sum), and the steps after the first are
// scaled down by z <= 2^-14, so each series is within 13u^2 of its value, and sin(d) = d + d z P
// within 22u^2. In sin(c) cos(d) + cos(c) sin(d), for i != 0, the first term is at least
// (2 - 2^-10) times the second's size, so the sum is at least a third of the sum of its terms'
// sizes; in cos(c) cos(d) - sin(c) sin(d) the second term is below 1/128 of the first. The table
// entries are within u^2, the products add 8u^2, the sum 3u^2: at most 3 (1 + 8 + 22) u^2 + 3u^2
// = 96u^2 in all, below 2^-99 for double and 2^-121 for x87, well inside the bounds promised.
template <typename T> TSineCosine<T> SineCosineReduced(TWord<T> r)
{
    using C = TConstants<T>;
    const int i = static_cast<int>(NearestInteger(r.Hi * 64));
    // For i != 0, |r.Hi - c| <= 1/128 <= c/2, so the difference is exact, and so is the sum.
    const TWord<T> d = i == 0 ? r : TwoSum(r.Hi - static_cast<T>(i) / 64, r.Lo);
    const TWord<T> z = Multiply(d, d);
    TWord<T> sine;
    TWord<T> cosine;
    if constexpr (std::is_same_v<T, double>) {
        // The first two steps in words, the rest (d^7/7! on, d^6/6! on) in doubles.
        const double s = z.Hi;
        const double sineTail = s * (C::SineTail[0] + s * (C::SineTail[1] + s * C::SineTail[2]));
        sine = Add(C::SineSeries[0], Multiply(z, Add(C::SineSeries[1], sineTail)));
        const double cosineTail
            = s * (C::CosineTail[0] + s * (C::CosineTail[1] + s * (C::CosineTail[2] + s * C::CosineTail[3])));
        cosine = Add(C::CosineSeries[0], Multiply(z, Add(C::CosineSeries[1], cosineTail)));
    } else {
        sine = C::SineSeries.back();
        for (std::size_t k = C::SineSeries.size() - 1; k-- > 0;)
            sine = Add(C::SineSeries[k], Multiply(z, sine));
        cosine = C::CosineSeries.back();
        for (std::size_t k = C::CosineSeries.size() - 1; k-- > 0;)
            cosine = Add(C::CosineSeries[k], Multiply(z, cosine));
    }
    sine = Add(d, Multiply(Multiply(d, z), sine));
    cosine = Add(Multiply(z, cosine), T(1));
    if (i == 0)
        return { sine, cosine };
    const auto index = static_cast<std::size_t>(i < 0 ? -i : i);
    const TWord<T> sc = i < 0 ? Negated(C::SineTable[index]) : C::SineTable[index];
    const TWord<T> cc = C::CosineTable[index];
    return { Add(Multiply(sc, cosine), Multiply(cc, sine)),
        Add(Multiply(cc, cosine), Negated(Multiply(sc, sine))) };
}

// x - q pi/2 in few operations, for double, where it is at least 2^-10 in size (all but about one
// argument in 800); nothing otherwise. With u = 2^-53, |x| < 2^32 and |q| < 2^31.4: q pi/2's first
// part's product is exact as p0 + e0, and x.Hi - p0 is exact as a word; x.Lo, e0 and the second
// part's product p1 + e1 are below 2^-21 in size. The words' two sums add 2u^2 and 3u^2 of sizes
// within 1 + 2^-9 of the result's, the last sum 2u^2. e1 and the third part's product, below 2^-74
// in size, are summed in doubles, within 2^-126; what is left out (that product's error term and
// the further parts' products) is below 2^-130. Where the result is at least 2^-10, it is within
// 7.1u^2 + 2^-115 of itself, below 2^-103.
template <typename T> std::optional<TWord<T>> QuickReduced(TWord<T> x, T q)
{
    using C = TConstants<T>;
    const TWord<T> p0 = TwoProduct(q, C::HalfPiParts[0]);
    const TWord<T> p1 = TwoProduct(q, C::HalfPiParts[1]);
    const TWord<T> a = Add(TwoSum(x.Hi, -p0.Hi), -p1.Hi);
    const TWord<T> c = Add(a, TwoSum(x.Lo, -p0.Lo));
    const TWord<T> r = Add(c, -(p1.Lo + q * C::HalfPiParts[2]));
    if (!(std::fabs(r.Hi) >= T(0x1p-10)))
        return std::nullopt;
    return r;
}

// x reduced by the nearest multiple q of pi/2: for double, quickly where QuickReduced can; else
// x - q pi/2 from the exact products of q with the five parts of pi/2, summed exactly. For |x| < 2^32, |q| <
// 2^31.4, so each product is exact and the parts leave out less than 2^-260 of pi/2 (2^-320 for x87): the
// reduced argument is within 2^-228 of its value plus 2u^2 of itself, which is within 2u^2 + 2^-98 of itself
// where it is at least SmallestReduced (2^-130 for double, 2^-160 for x87, where the products leave 2^-288).
template <typename T> std::optional<TSineCosine<T>> SineCosine(TWord<T> x)
{
    using C = TConstants<T>;
    if (!(std::fabs(x.Hi) < T(4294967296.0)))
        return std::nullopt;
    const long long quadrant = NearestInteger(x.Hi * C::TwoOverPi);
    const auto q = static_cast<T>(quadrant);
    TWord<T> r = x;
    std::optional<TWord<T>> quick;
    if constexpr (std::is_same_v<T, double>)
        if (q != 0)
            quick = QuickReduced(x, q);
    if (quick) {
        r = *quick;
    } else if (q != 0) {
        std::array<T, 2 + 2 * C::HalfPiParts.size()> terms {};
        terms[0] = x.Hi;
        terms[1] = x.Lo;
        for (std::size_t j = 0; j < C::HalfPiParts.size(); ++j) {
            const TWord<T> p = TwoProduct(q, C::HalfPiParts[j]);
            terms[2 + 2 * j] = -p.Hi;
            terms[3 + 2 * j] = -p.Lo;
        }
        r = Sum(terms);
        if (!(std::fabs(r.Hi) >= C::SmallestReduced))
            return std::nullopt;
    }
    const TSineCosine<T> s = SineCosineReduced(r);
    switch (quadrant & 3) { // q mod 4, also for negative q
    case 0:
        return s;
    case 1:
        return TSineCosine<T> { s.Cos, Negated(s.Sin) };
    case 2:
        return TSineCosine<T> { Negated(s.Sin), Negated(s.Cos) };
    default:
        return TSineCosine<T> { Negated(s.Cos), s.Sin };
    }
}

} // namespace twolink::doubleword
