#pragma once

// The point-log line as the format describes it, written as plainly as possible: exactly one
// comma, and on each side an optional sign and at least one digit, nothing else, the value within
// 32 bits.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace twolink::fuzz {

inline std::optional<std::int64_t> ModelInt(std::string_view field)
{
    bool negative = false;
    if (!field.empty() && (field[0] == '+' || field[0] == '-')) {
        negative = field[0] == '-';
        field.remove_prefix(1);
    }
    if (field.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > (std::int64_t(1) << 31))
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return value;
}

inline std::optional<std::pair<std::int64_t, std::int64_t>> ModelLine(std::string_view line)
{
    std::size_t commas = 0;
    std::size_t comma = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == ',') {
            ++commas;
            comma = i;
        }
    if (commas != 1)
        return std::nullopt;
    const auto x = ModelInt(line.substr(0, comma));
    const auto y = ModelInt(line.substr(comma + 1));
    if (!x || !y)
        return std::nullopt;
    return std::pair { *x, *y };
}

// A point-log file's text as the format describes it: lines end at LF, a CR right before the LF
// belongs to the break, the last line may go without one, a line longer than `longest` bytes is
// bad, and a NUL anywhere makes the text binary.
struct TModelFile
{
    std::vector<std::string_view> lines;
    std::size_t bad = 0;
    std::size_t firstBad = 0; // counted from 1
    bool binary = false;
};

inline TModelFile ModelFile(std::string_view text, std::size_t longest)
{
    TModelFile file;
    file.binary = text.find('\0') != std::string_view::npos;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        std::string_view line
            = text.substr(start, lf == std::string_view::npos ? text.size() - start : lf - start);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        file.lines.push_back(line);
        if ((line.size() > longest || !ModelLine(line)) && file.bad++ == 0)
            file.firstBad = file.lines.size();
        if (lf == std::string_view::npos)
            break;
        start = lf + 1;
    }
    return file;
}

} // namespace twolink::fuzz
