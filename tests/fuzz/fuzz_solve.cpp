// `twolink solve`'s stream (SolveStream) against a model of its lines: each line of the input
// gives one solution line, or one message naming its number; the status says whether any did.
#include "Model.h"
#include "cli/CommandLine.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace twolink;

namespace {

// "X Y" between blanks, or "X,Y"; one CR at the end allowed.
std::optional<TPoint> ModelPair(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (const auto logged = fuzz::ModelLine(line))
        return TPoint { std::int32_t(logged->first), std::int32_t(logged->second) };
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        words.push_back(line.substr(start, i - start));
    }
    if (words.size() != 2)
        return std::nullopt;
    const auto x = fuzz::ModelInt(words[0]);
    const auto y = fuzz::ModelInt(words[1]);
    if (!x || !y)
        return std::nullopt;
    return TPoint { std::int32_t(*x), std::int32_t(*y) };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string expected;
    std::vector<long long> bad;
    long long number = 0;
    for (std::size_t start = 0; start < input.size();) {
        const std::size_t lf = input.find('\n', start);
        const std::size_t end = lf == std::string::npos ? input.size() : lf;
        ++number;
        if (const auto target = ModelPair(std::string_view(input).substr(start, end - start)))
            AppendSolution(expected, *target);
        else
            bad.push_back(number);
        start = end + 1;
    }
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = SolveStream(in, out, err);
    if (out.str() != expected || status != (bad.empty() ? 0 : 1))
        std::abort();
    // One message a bad line, in order, each naming its line.
    std::istringstream messages(err.str());
    std::string message;
    std::size_t seen = 0;
    while (std::getline(messages, message)) {
        const std::string named = "twolink: line " + std::to_string(seen < bad.size() ? bad[seen] : 0) + ":";
        if (seen >= bad.size() || message.rfind(named, 0) != 0)
            std::abort();
        ++seen;
    }
    if (seen != bad.size())
        std::abort();
    return 0;
}
