// Recomputes the program's numbers and pixels and compares them, block by block, with the
// reference digest recorded from the program as it was known to be right. Plain C++ with no Qt, so
// that it runs on any processor the core builds for.
//
// The digest holds one FNV-1a 64 hash per block:
//   targets N  the texts "x,y\t<link 1>\t<link 2>\t<difference>\n" of 1000 reachable integer
//              targets at a time, y from 0 to 400 and x from 0 to 400 within each y;
//   lines N    the point-log lines of 1000 seeded segments at a time, each segment's followed by
//              "|\n": nine in ten with both ends near the drawing area, one in ten out to ±4000;
//   arc 0      the log of the arc command's arc;
//   arcs N     the logs of 500 seeded arcs at a time, each followed by "|\n".
//
// Usage: check_reference DIGEST         compare; exit 1 naming each block that differs
//        check_reference --write FILE   record the current output

#include "core/PointLog.h"
#include "kinematics/Arm.h"
#include "tracing/Paths.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

using namespace twolink;

namespace {

struct TFnv
{
    std::uint64_t Hash = 14695981039346656037ull;
    void Add(std::string_view s)
    {
        for (const unsigned char c : s) {
            Hash ^= c;
            Hash *= 1099511628211ull;
        }
    }
};

// SplitMix64: the same sequence on every compiler and processor.
struct TSeeded
{
    std::uint64_t State;
    std::uint64_t Next()
    {
        std::uint64_t z = (State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::int32_t In(std::int32_t lo, std::int32_t hi)
    {
        return lo + static_cast<std::int32_t>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
};

using TDigest = std::map<std::string, std::string>;

std::string Hex(std::uint64_t v)
{
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

void Record(TDigest& digest, const std::string& kind, int block, const TFnv& f)
{
    digest[kind + " " + std::to_string(block)] = Hex(f.Hash);
}

void Targets(TDigest& digest)
{
    TFnv f;
    int n = 0;
    for (int y = 0; y <= 400; ++y)
        for (int x = 0; x <= 400; ++x) {
            const std::optional<TArmPose> pose = SolveArm({ x, y });
            if (!pose)
                continue;
            const TArmTexts texts = ArmTexts(*pose, ".");
            f.Add(PointLogLine(x, y) + "\t" + texts.Link1 + "\t" + texts.Link2 + "\t" + texts.Difference
                + "\n");
            if (++n % 1000 == 0) {
                Record(digest, "targets", n / 1000 - 1, f);
                f = {};
            }
        }
    if (n % 1000 != 0)
        Record(digest, "targets", n / 1000, f);
}

void Lines(TDigest& digest)
{
    TSeeded seeded { 1 };
    TFnv f;
    std::string log;
    for (int i = 0; i < 100000; ++i) {
        TPoint a, b;
        if (i % 10 == 9) {
            a = { seeded.In(-4000, 4000), seeded.In(-4000, 4000) };
            b = { seeded.In(-4000, 4000), seeded.In(-4000, 4000) };
        } else {
            a = { seeded.In(-20, 436), seeded.In(-20, 412) };
            b = { seeded.In(-20, 436), seeded.In(-20, 412) };
        }
        log.clear();
        LinePoints(a, b, [&](TPixel p) { AppendPointLogLine(log, p.X, p.Y); });
        f.Add(log);
        f.Add("|\n");
        if ((i + 1) % 1000 == 0) {
            Record(digest, "lines", i / 1000, f);
            f = {};
        }
    }
}

void Arcs(TDigest& digest)
{
    std::string log;
    ArcPoints({ 300, 180 }, 60, 30, 135, TDir::Up, [&](TPixel p) { AppendPointLogLine(log, p.X, p.Y); });
    TFnv arc;
    arc.Add(log);
    Record(digest, "arc", 0, arc);

    TSeeded seeded { 2 };
    TFnv f;
    for (int i = 0; i < 2000; ++i) {
        const TPoint c { seeded.In(-100, 500), seeded.In(-100, 500) };
        const int r = seeded.In(-5, 400);
        const int start = seeded.In(-360, 720);
        const int end = seeded.In(-360, 720);
        const TDir dir = seeded.Next() % 2 ? TDir::Down : TDir::Up;
        log.clear();
        ArcPoints(c, r, start, end, dir, [&](TPixel p) { AppendPointLogLine(log, p.X, p.Y); });
        f.Add(log);
        f.Add("|\n");
        if ((i + 1) % 500 == 0) {
            Record(digest, "arcs", i / 500, f);
            f = {};
        }
    }
}

TDigest Compute()
{
    TDigest digest;
    Targets(digest);
    Lines(digest);
    Arcs(digest);
    return digest;
}

bool Read(const std::string& path, TDigest& digest)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string kind, block, hash;
        if (fields >> kind >> block >> hash)
            digest[kind + " " + block] = hash;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--write") {
        std::ofstream out(argv[2]);
        out << "# twolink reference digest v1: FNV-1a 64 of the texts, per block\n";
        for (const auto& [block, hash] : Compute())
            out << block << ' ' << hash << '\n';
        return out ? 0 : 1;
    }
    if (argc != 2) {
        std::cerr << "usage: check_reference DIGEST | --write FILE\n";
        return 2;
    }
    TDigest expected;
    if (!Read(argv[1], expected) || expected.empty()) {
        std::cerr << "cannot read the digest " << argv[1] << '\n';
        return 2;
    }
    const TDigest actual = Compute();
    int mismatches = 0;
    for (const auto& [block, hash] : expected) {
        const auto it = actual.find(block);
        if (it == actual.end() || it->second != hash) {
            std::cerr << "mismatch in block " << block << '\n';
            ++mismatches;
        }
    }
    for (const auto& [block, hash] : actual)
        if (!expected.count(block)) {
            std::cerr << "block " << block << " is not in the digest\n";
            ++mismatches;
        }
    std::cout << expected.size() - static_cast<std::size_t>(mismatches) << " of " << expected.size()
              << " blocks match the reference\n";
    return mismatches == 0 ? 0 : 1;
}
