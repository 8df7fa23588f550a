// Build tool: writes an image's pixels as the window icon keeps them in the program's resources,
// so that the program never needs an image reader for it: the width and the height as 32-bit
// big-endian numbers, then each pixel's red, green, blue and alpha bytes, row by row.
//
// Usage: icon_pixels IMAGE OUTPUT
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon_pixels IMAGE OUTPUT\n");
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull()) {
        std::fprintf(stderr, "icon_pixels: cannot read %s\n", argv[1]);
        return 1;
    }
    QByteArray pixels(8, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(image.width()), pixels.data());
    qToBigEndian<quint32>(quint32(image.height()), pixels.data() + 4);
    for (int y = 0; y < image.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(image.width()) * 4);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(pixels) != pixels.size()) {
        std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
