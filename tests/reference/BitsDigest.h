#pragma once

// The arguments of the bit digest and its hash, shared by check_bits (the core's sin, cos and
// atan2) and bits_digest (MPFR's, correctly rounded, which records the digest check_bits is held
// to). The arguments are formed in the extended type by the core's own arithmetic (the arc
// tracer's a * pi / 180, sums and products), whose + - * / are correctly rounded everywhere.
//
// Each part's digest is FNV-1a 64 over the raw bits, sign, exponent and 64-bit significand, of each
// argument and result in turn, so that one unit in the last place of one result changes it.
//
// Parts, each its own digest:
//   degrees    sin and cos of a * pi / 180 for every whole a in -2^18..2^18;
//   vectors    atan2(y, x) of every whole vector with |y|, |x| <= 512 but (0, 0);
//   and 40,000 seeded arguments in each of the classes of Classes below.

#include "extended/Extended.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace twolink::bitsdigest {

// +-Significand * 2^Exponent with the significand's top bit set, or a significand of 0 for zero.
struct TBits
{
    bool Negative = false;
    std::uint64_t Significand = 0;
    int Exponent = 0;
};

inline TBits BitsOf(const Extended& x)
{
#if TWOLINK_EXTENDED_IS_NATIVE
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&significand, &x, sizeof significand);
    std::memcpy(&signExponent, reinterpret_cast<const char*>(&x) + sizeof significand, sizeof signExponent);
    const bool negative = (signExponent & 0x8000) != 0;
    if (significand == 0)
        return { negative, 0, 0 };
    // A subnormal's exponent field is 0 and means 1 - 16383.
    int exponent = (signExponent & 0x7fff) == 0 ? 1 - 16383 - 63 : (signExponent & 0x7fff) - 16383 - 63;
    while ((significand >> 63) == 0) {
        significand <<= 1;
        --exponent;
    }
    return { negative, significand, exponent };
#else
    const SoftExtended::TBits bits = x.Bits();
    return { bits.negative, bits.significand, bits.significand == 0 ? 0 : bits.exponent };
#endif
}

// +-significand * 2^exponent, for a significand with its top bit set and a normal value; from its
// bits, where ExtendedFromBits, made for constants, doubles its way to the exponent.
inline Extended FromBits(bool negative, std::uint64_t significand, int exponent)
{
#if TWOLINK_EXTENDED_IS_NATIVE
    long double x = 0;
    const auto signExponent = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (exponent + 63 + 16383));
    std::memcpy(&x, &significand, sizeof significand);
    std::memcpy(reinterpret_cast<char*>(&x) + sizeof significand, &signExponent, sizeof signExponent);
    return x;
#else
    return ExtendedFromBits(negative, significand, exponent);
#endif
}

class THash
{
public:
    void Add(std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (v >> (8 * i)) & 0xFF;
            hash_ *= 0x100000001B3u;
        }
    }
    void Add(const TBits& b)
    {
        Add(b.Significand);
        Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(b.Exponent) * 2 + (b.Negative ? 1 : 0)));
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325u;
};

// SplitMix64: the same sequence on every compiler and processor.
class TSeeded
{
public:
    explicit TSeeded(std::uint64_t seed)
        : state_(seed)
    {
    }
    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    long long In(long long lo, long long hi)
    {
        return lo + static_cast<long long>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool Coin() { return (Next() & 1) != 0; }
    // A random 64-bit value of either sign, its leading bit at 2^lo..2^hi.
    Extended Any(int lo, int hi)
    {
        const bool negative = Coin();
        const std::uint64_t significand = Next() | (std::uint64_t(1) << 63);
        return FromBits(negative, significand, static_cast<int>(In(lo, hi)) - 63);
    }

private:
    std::uint64_t state_;
};

struct TPart
{
    std::string Name;
    std::uint64_t Digest = 0;
};

// The arguments of sin and cos (Angle) or of atan2 (Vector) in one class, drawn from its own seed.
enum class TKind { Angle, Vector };
struct TClass
{
    const char* Name;
    TKind Kind;
};

inline constexpr int PerClass = 40000;
inline constexpr TClass Classes[] = {
    { "far degrees", TKind::Angle }, // whole degrees the arc command reaches, to 2^31 + 360
    { "tiny", TKind::Angle }, // 2^-400..2^-20
    { "first turns", TKind::Angle }, // 2^-20..2^3
    { "to 2^32", TKind::Angle }, // where the double words reduce
    { "beside multiples of pi/2", TKind::Angle }, // the reduction cancels
    { "beside table midpoints", TKind::Angle }, // the reduced argument's tables
    { "beyond 2^32", TKind::Angle }, // reduced by the bits of 2/pi
    { "whole vectors to 2^31", TKind::Vector }, // the arm's targets
    { "random ratios", TKind::Vector },
    { "near the diagonal", TKind::Vector },
    { "tiny ratios", TKind::Vector },
    { "beyond 2^-8000 to 2^8000", TKind::Vector },
};

// The i-th argument (or pair) of class c.
inline Extended Angle(std::size_t c, TSeeded& random)
{
    switch (c) {
    case 0:
        return Extended(random.In(-(1LL << 31) - 360, (1LL << 31) + 359)) * ExtendedPi() / 180;
    case 1:
        return random.Any(-400, -20);
    case 2:
        return random.Any(-20, 3);
    case 3:
        return random.Any(3, 31);
    case 4: {
        const Extended halfPi = FromBits(false, 0xC90FDAA22168C235u, -63);
        const long long k = random.In(1, 1LL << static_cast<int>(random.In(1, 31)));
        return Extended(k) * halfPi + random.Any(-130, -60);
    }
    case 5: {
        // One draw a statement: the order of two in one expression is the compiler's.
        const Extended midpoint = (Extended(random.In(-52, 51)) + Extended(0.5)) / 64;
        return midpoint + random.Any(-140, -70);
    }
    default:
        return random.Any(32, 16383);
    }
}

struct TPair
{
    Extended Y;
    Extended X;
};

inline TPair Vector(std::size_t c, TSeeded& random)
{
    switch (c) {
    case 7: {
        const long long limit = (1LL << 31) - 1;
        return { Extended(random.In(-limit, limit)), Extended(random.In(-limit, limit)) };
    }
    case 8:
        return { random.Any(-60, 60), random.Any(-60, 60) };
    case 9: {
        const Extended x = random.Any(-60, 60);
        const Extended y = x
            * (Extended(1)
                - FromBits(false, std::uint64_t(1) << 63, -63 - static_cast<int>(random.In(40, 66))));
        return { random.Coin() ? -y : y, x };
    }
    case 10: {
        const Extended x = random.Any(-100, 100);
        return { x * random.Any(-300, -8), x };
    }
    default: {
        const int exponent = static_cast<int>(random.In(8001, 16000)) * (random.Coin() ? 1 : -1);
        return { random.Any(exponent, exponent), random.Any(exponent - 300, exponent + 300) };
    }
    }
}

// The digest of each part, from `functions`, which provides SinCos(x, sin, cos) and Atan2(y, x) on
// Extended, giving TBits.
template <typename TFunctions> std::vector<TPart> Digests(TFunctions& functions)
{
    std::vector<TPart> parts;
    const Extended pi = ExtendedPi();
    const auto angle = [&](THash& hash, const Extended& x) {
        TBits sine;
        TBits cosine;
        functions.SinCos(x, sine, cosine);
        hash.Add(BitsOf(x));
        hash.Add(sine);
        hash.Add(cosine);
    };
    const auto vector = [&](THash& hash, const Extended& y, const Extended& x) {
        hash.Add(BitsOf(y));
        hash.Add(BitsOf(x));
        hash.Add(functions.Atan2(y, x));
    };
    {
        THash hash;
        for (long long a = -(1LL << 18); a <= 1LL << 18; ++a)
            angle(hash, Extended(a) * pi / 180); // as the arc tracer forms it
        parts.push_back({ "degrees", hash.Value() });
    }
    {
        THash hash;
        for (int y = -512; y <= 512; ++y)
            for (int x = -512; x <= 512; ++x)
                if (y != 0 || x != 0)
                    vector(hash, Extended(y), Extended(x));
        parts.push_back({ "vectors", hash.Value() });
    }
    for (std::size_t c = 0; c < std::size(Classes); ++c) {
        THash hash;
        TSeeded random(0x5EED0000u + c);
        for (int i = 0; i < PerClass; ++i) {
            if (Classes[c].Kind == TKind::Angle) {
                angle(hash, Angle(c, random));
            } else {
                const TPair p = Vector(c, random);
                vector(hash, p.Y, p.X);
            }
        }
        parts.push_back({ Classes[c].Name, hash.Value() });
    }
    return parts;
}

// The digest file: one line a part, its digest in hex and its name.
inline bool Write(const std::vector<TPart>& parts, const char* path)
{
    std::ofstream out(path);
    for (const TPart& part : parts) {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(part.Digest));
        out << hex << ' ' << part.Name << '\n';
    }
    return static_cast<bool>(out.flush());
}

inline std::vector<TPart> Read(const char* path)
{
    std::vector<TPart> parts;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        parts.push_back({ line.substr(space + 1), std::stoull(line.substr(0, space), nullptr, 16) });
    }
    return parts;
}

// The parts computed against those expected, each that differs named; true if none does.
inline bool Compare(const std::vector<TPart>& computed, const std::vector<TPart>& expected, const char* what)
{
    bool same = computed.size() == expected.size();
    if (!same)
        std::printf("%zu parts computed, %zu expected\n", computed.size(), expected.size());
    for (std::size_t i = 0; i < computed.size() && i < expected.size(); ++i) {
        const TPart& c = computed[i];
        const TPart& e = expected[i];
        const bool match = c.Name == e.Name && c.Digest == e.Digest;
        if (match)
            std::printf("ok     %-26s %016llx\n", c.Name.c_str(), static_cast<unsigned long long>(c.Digest));
        else
            std::printf("DIFFER %-26s %016llx, %s has %016llx for %s\n", c.Name.c_str(),
                static_cast<unsigned long long>(c.Digest), what, static_cast<unsigned long long>(e.Digest),
                e.Name.c_str());
        same = same && match;
    }
    return same;
}

// The whole of a digest program: record the parts `functions` computes (--write FILE), or compare
// them with a recorded digest, naming `against` for where the recorded one came from.
template <typename TFunctions>
int DigestMain(const char* program, const char* against, TFunctions& functions, int argc, char** argv)
{
    const bool write = argc == 3 && std::strcmp(argv[1], "--write") == 0;
    if (argc != 2 && !write) {
        std::fprintf(stderr, "usage: %s DIGEST | --write FILE\n", program);
        return 2;
    }
    const std::vector<TPart> parts = Digests(functions);
    if (write)
        return Write(parts, argv[2]) ? 0 : 1;
    const std::vector<TPart> expected = Read(argv[1]);
    if (expected.empty()) {
        std::fprintf(stderr, "%s: no digest in %s\n", program, argv[1]);
        return 2;
    }
    return Compare(parts, expected, against) ? 0 : 1;
}

} // namespace twolink::bitsdigest
