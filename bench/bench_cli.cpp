// `twolink solve` over 100k lines of standard input, against reading and parsing the same lines
// alone and against solving the same targets with no text in or out.
#include "cli/CommandLine.h"
#include "kinematics/Arm.h"

#include <benchmark/benchmark.h>
#include <sstream>
#include <string>
#include <vector>

using namespace twolink;

namespace {

constexpr int kPoints = 100000;

// Targets spread over the square around the reach, most of them reachable, as a traced path's are.
std::vector<TPoint> Targets()
{
    std::vector<TPoint> targets;
    targets.reserve(kPoints);
    // The fixed seed gives the same targets on every call, so Input and SolveOnly100k work on the
    // same points.
    unsigned state = 12345;
    for (int i = 0; i < kPoints; ++i) {
        state = state * 1103515245u + 12345u;
        // The shift drops the low bits, which repeat with short periods in a generator modulo a
        // power of two. The remainder, 0 to 340, gives coordinates from 30 to 370: with a 32-bit
        // unsigned the first state is 3554416254, shifted 13884438, remainder 282, so x = 312.
        const int x = 30 + int((state >> 8) % 341);
        state = state * 1103515245u + 12345u;
        const int y = 30 + int((state >> 8) % 341);
        targets.push_back({ x, y });
    }
    return targets;
}

const std::string& Input()
{
    // Built on the first call and then shared by both stream benchmarks.
    static const std::string input = [] {
        std::string text;
        for (const TPoint& p : Targets())
            text += std::to_string(p.X) + ' ' + std::to_string(p.Y) + '\n';
        return text;
    }();
    return input;
}

void SolveStream100k(benchmark::State& state)
{
    for (auto _ : state) {
        // Reading uses a stream up, so each iteration needs a new one; copying the input into it
        // is part of the measured time.
        std::istringstream in(Input());
        std::ostringstream out;
        std::ostringstream err;
        const int status = SolveStream(in, out, err);
        benchmark::DoNotOptimize(status);
        if (out.str().empty() || !err.str().empty())
            state.SkipWithError("solve gave no output or complained");
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void ParseOnly100k(benchmark::State& state)
{
    for (auto _ : state) {
        std::istringstream in(Input());
        std::string line;
        long long sum = 0;
        // Summing gives the parsed values a use, so that the compiler cannot drop the parsing; a
        // line that yields no pair adds nothing.
        while (std::getline(in, line))
            if (const std::optional<TPoint> p = ParsePair(line))
                sum += p->X + p->Y;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void SolveOnly100k(benchmark::State& state)
{
    // Made before the loop, so that generating the targets is not timed.
    const std::vector<TPoint> targets = Targets();
    for (auto _ : state) {
        std::string out;
        for (const TPoint& p : targets)
            AppendSolution(out, p);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

} // namespace

BENCHMARK(SolveStream100k)->Name("cli/solve_100k/SolveStream")->Unit(benchmark::kMillisecond);
BENCHMARK(ParseOnly100k)->Name("cli/solve_100k/parse_only")->Unit(benchmark::kMillisecond);
BENCHMARK(SolveOnly100k)->Name("cli/solve_100k/solve_only")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
