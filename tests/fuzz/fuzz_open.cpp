// Open Point Log's reader (ReadPointLog) on real files against a plain reader of the whole text:
// the file split into pieces read on threads and joined, read in blocks, small pieces and blocks
// so that line breaks fall on and around every edge. The input: the block size, the piece size, a
// repeat count, then the text, written that many times.
#include "Input.h"
#include "Model.h"
#include "files/PointLogFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace twolink;

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    fuzz::TInput input(data, size);
    const qint64 block = 1 + input.Byte() % 80;
    const qint64 piece = 1 + input.Number(4096);
    const std::uint32_t repeat = 1 + input.Byte() % 64;
    const std::size_t header = std::min<std::size_t>(size, 4);
    std::string text;
    for (std::uint32_t k = 0; k < repeat; ++k)
        text.append(reinterpret_cast<const char*>(data) + header, size - header);

    const QString path = dir.filePath(QStringLiteral("log.txt"));
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(text.data(), qint64(text.size())) == qint64(text.size()));
    file.close();

    const fuzz::TModelFile e = fuzz::ModelFile(text, std::size_t(kPointLogLineBytes));
    const TPointLogRead read = ReadPointLog(path, kPointLogSizeLimit, block, {}, piece);
    const auto count = qsizetype(e.lines.size());
    if (e.binary) {
        Check(read.Error.contains(QStringLiteral("is not a text file")));
    } else if (e.bad > 0) {
        Check(read.Error.contains(QStringLiteral(": line %1, ").arg(e.firstBad)));
        Check(read.Error.endsWith(e.bad == 1
                ? QStringLiteral("It is the only bad line of %1.").arg(count)
                : QStringLiteral("%1 of its %2 lines are bad.").arg(e.bad).arg(count)));
    } else {
        QString lines;
        for (const std::string_view line : e.lines)
            lines += QString::fromLatin1(line.data(), qsizetype(line.size())) + u'\n';
        Check(read.Error.isEmpty() && read.Lines() == lines);
        Check(read.Store.LineCount() == count + 1);
    }
    if (!read.Error.isEmpty())
        Check(read.Store.Size() == 0);
    return 0;
}
