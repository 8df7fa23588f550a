// The point-log file check (CheckPointLog) against the model: lines end at LF, a CR right before
// the LF belongs to the break, the last line may go without one, a line longer than the longest a
// point may be is bad, and a NUL anywhere makes the text binary.
#include "Model.h"
#include "files/PointLogFile.h"

#include <cstdlib>
#include <string_view>

using namespace twolink;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const fuzz::TModelFile file = fuzz::ModelFile(text, std::size_t(kPointLogLineBytes));
    TPointLogCheck model;
    model.Lines = qsizetype(file.lines.size());
    model.BadLines = qsizetype(file.bad);
    model.FirstBadLine = qsizetype(file.firstBad);
    model.Binary = file.binary;
    const TPointLogCheck check = CheckPointLog(QByteArrayView(text.data(), qsizetype(text.size())));
    if (check.Lines != model.Lines || check.BadLines != model.BadLines
        || check.FirstBadLine != model.FirstBadLine || check.Binary != model.Binary
        || check.Good() != (model.BadLines == 0 && !model.Binary))
        std::abort();
    return 0;
}
