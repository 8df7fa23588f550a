// The point-log line against the model, and SplitFields against its bound: any bytes.
#include "Model.h"
#include "core/PointLog.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace twolink;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::optional<TPoint> point = ParsePointLogLine(line);
    const auto model = fuzz::ModelLine(line);
    if (point.has_value() != model.has_value())
        std::abort();
    if (point) {
        if (point->X != model->first || point->Y != model->second)
            std::abort();
        // What is written reads back as written, in its shortest form.
        const std::string written = PointLogLine(point->X, point->Y);
        if (ParsePointLogLine(written) != point)
            std::abort();
    }
    // A bounded split keeps no more fields than asked for, and says whether it saw them all.
    std::vector<std::string_view> fields;
    const std::size_t commas = std::size_t(std::count(line.begin(), line.end(), ','));
    for (std::size_t bound : { std::size_t(0), std::size_t(2), std::size_t(5) }) {
        const bool whole = SplitFields(line, ',', fields, bound);
        if (whole != (commas + 1 <= bound) || fields.size() != std::min(commas + 1, bound))
            std::abort();
    }
    SplitFields(line, ',', fields);
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i)
        joined.append(i ? "," : "").append(fields[i]);
    if (fields.size() != commas + 1 || joined != line)
        std::abort();
    return 0;
}
