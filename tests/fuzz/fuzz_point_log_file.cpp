// The point-log file check (CheckPointLog) against the model: lines end at LF, a CR right before
// the LF belongs to the break, the last line may go without one, and a NUL anywhere makes the
// text binary.
#include "Model.h"
#include "ui/PointLogFile.h"

#include <cstdlib>
#include <string_view>

using namespace twolink;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TPointLogCheck model;
    model.Binary = text.find('\0') != std::string_view::npos;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        std::string_view line = text.substr(start, lf == std::string_view::npos ? text.size() - start : lf - start);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++model.Lines;
        if (!fuzz::ModelLine(line) && model.BadLines++ == 0)
            model.FirstBadLine = model.Lines;
        if (lf == std::string_view::npos)
            break;
        start = lf + 1;
    }
    const TPointLogCheck check = CheckPointLog(QByteArrayView(text.data(), qsizetype(text.size())));
    if (check.Lines != model.Lines || check.BadLines != model.BadLines || check.FirstBadLine != model.FirstBadLine
        || check.Binary != model.Binary || check.Good() != (model.BadLines == 0 && !model.Binary))
        std::abort();
    return 0;
}
