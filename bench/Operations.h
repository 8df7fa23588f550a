#pragma once

// Benchmarks of single operations of an extended type, registered once for each type. TOps names
// the type (TOps::T) and its functions, so that this header depends on neither type.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace twolink::bench {

// One operation on operands of the kind the program has, cycling through a few of them.
template <typename T, typename TOp> void OperationBench(benchmark::State& state, TOp op)
{
    std::array<T, 8> values {};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = T(static_cast<int>(i) * 37 + 11) / 7;
    std::size_t i = 0;
    for (auto _ : state) {
        auto result = op(values[i], values[(i + 3) % values.size()]);
        benchmark::DoNotOptimize(result);
        i = (i + 1) % values.size();
    }
}

// extended/op/<operation>/<type>
template <typename TOps> void RegisterOperations(const char* type)
{
    using T = typename TOps::T;
    const auto add = [type](const char* name, auto op) {
        benchmark::RegisterBenchmark((std::string("extended/op/") + name + "/" + type).c_str(),
            [op](benchmark::State& state) { OperationBench<T>(state, op); });
    };
    add("multiply", [](const T& a, const T& b) { return a * b; });
    add("divide", [](const T& a, const T& b) { return a / b; });
    add("sqrt", [](const T& a, const T&) { return TOps::Sqrt(a); });
    add("atan2", [](const T& a, const T& b) { return TOps::Atan2(a, b); });
    add("sin", [](const T& a, const T&) { return TOps::Sin(a); });
    add("cos", [](const T& a, const T&) { return TOps::Cos(a); });
    add("round_to_even", [](const T& a, const T& b) { return TOps::RoundToEven(a * b); });
    add("decimal18", [](const T& a, const T&) { return TOps::Decimal18(a); });
}

} // namespace twolink::bench
