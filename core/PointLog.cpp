/*
 * Writes points as "x,y" lines and reads them back into 32-bit coordinates. ParsePointLogLine goes
 * through TextToInt and so also takes "+5" or "007"; ParseCanonicalPointLogLine takes just the
 * spelling the writer produces, without its newline. SplitFields is a general splitter the others
 * here do not use.
 */
#include "core/PointLog.h"

#include "core/Numbers.h"

#include <charconv>
#include <cstdint>

namespace twolink {

void AppendPointLogLine(std::string& out, long long x, long long y)
{
    // A 64-bit number needs at most 20 characters with its sign, so two of them, the comma and the
    // newline fill at most 42.
    char buf[48];
    char* p = std::to_chars(buf, buf + 20, x).ptr;
    *p++ = ',';
    p = std::to_chars(p, p + 20, y).ptr;
    *p++ = '\n';
    out.append(buf, p);
}

std::string PointLogLine(long long x, long long y)
{
    std::string line;
    AppendPointLogLine(line, x, y);
    line.pop_back();
    return line;
}

// The views point into text, which must outlive them. Empty text gives one empty field; on false
// the list holds the first maxFields fields.
bool SplitFields(
    std::string_view text, char delimiter, std::vector<std::string_view>& list, std::size_t maxFields)
{
    list.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == delimiter) {
            if (list.size() == maxFields)
                return false;
            list.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return true;
}

std::optional<TPoint> ParsePointLogLine(std::string_view line)
{
    // Found in place: a line of commas must cost no more to refuse than any other line.
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos || line.find(',', comma + 1) != std::string_view::npos)
        return std::nullopt;
    const std::optional<std::int32_t> y = TextToInt(line.substr(comma + 1));
    const std::optional<std::int32_t> x = TextToInt(line.substr(0, comma));
    if (!x || !y)
        return std::nullopt;
    return TPoint { *x, *y };
}

namespace {

// One number as PointLogLine writes it, in 32 bits.
bool CanonicalNumber(const char*& p, const char* end, std::int32_t& value)
{
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    if (p == end || *p < '0' || *p > '9')
        return false;
    // A leading zero ends the number, so "007" fails in the caller, which finds a digit where the
    // comma or the end must be; "-0" is refused here.
    if (*p == '0') {
        ++p;
        value = 0;
        return !negative;
    }
    std::int64_t v = 0;
    for (int digits = 0; p != end && *p >= '0' && *p <= '9'; ++p) {
        // Ten digits cover the 32-bit range and keep v far from overflowing 64 bits.
        if (++digits > 10)
            return false;
        v = v * 10 + (*p - '0');
    }
    if (negative)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

} // namespace

std::optional<TPoint> ParseCanonicalPointLogLine(std::string_view line)
{
    const char* p = line.data();
    const char* end = p + line.size();
    TPoint point;
    if (CanonicalNumber(p, end, point.X) && p != end && *p++ == ',' && CanonicalNumber(p, end, point.Y)
        && p == end)
        return point;
    return std::nullopt;
}

} // namespace twolink
