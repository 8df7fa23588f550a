#include "fonts/WindowFont.h"

#include <QFile>
#include <QFontDatabase>
#include <QResource>

#ifdef TWOLINK_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace twolink {

namespace {

const QString kFaceStyle = QStringLiteral("Condensed");

#ifdef TWOLINK_HAVE_FONTCONFIG
// The family under which the system's fonts already hold the carried face, or nothing. Registering
// the carried bytes has fontconfig read the whole face again (a good part of the window's start);
// a system copy, read from fontconfig's cache when the font database was set up, costs nothing.
// Taken only when fontconfig knows exactly one face of this family and style and it is the very
// file carried: the same size and the same table directory, which holds every table's checksum.
QString InstalledCopyFamily(QByteArrayView carried)
{
    if (carried.size() < 12)
        return {};
    const auto byte = [&carried](qsizetype i) { return static_cast<unsigned char>(carried[i]); };
    const qsizetype directory = 12 + 16 * qsizetype(byte(4) << 8 | byte(5));
    if (directory > carried.size())
        return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans Condensed"));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>("Condensed"));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, nullptr);
    FcFontSet* faces = FcFontList(nullptr, pattern, objects);
    QString family;
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    if (faces && faces->nfont == 1 && FcPatternGetString(faces->fonts[0], FC_FILE, 0, &file) == FcResultMatch
        && FcPatternGetString(faces->fonts[0], FC_FAMILY, 0, &name) == FcResultMatch) {
        QFile copy(QString::fromUtf8(reinterpret_cast<const char*>(file)));
        QByteArray head(directory, Qt::Uninitialized);
        if (copy.open(QIODevice::ReadOnly | QIODevice::Unbuffered) && copy.size() == carried.size()
            && copy.read(head.data(), directory) == directory && head == carried.first(directory))
            family = QString::fromUtf8(reinterpret_cast<const char*>(name));
    }
    if (faces)
        FcFontSetDestroy(faces);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // Qt's font database must know it too: it may have been built on something else.
    if (!family.isEmpty() && !QFontDatabase::styles(family).contains(kFaceStyle))
        return {};
    return family;
}
#endif

QString WindowFontFamily()
{
    const QResource resource(QStringLiteral(":/fonts/DejaVuSansCondensed.ttf"));
    QByteArray data;
    if (resource.compressionAlgorithm() == QResource::NoCompression) {
        // Registered straight from the resource's bytes, where they are stored as they are: no copy.
        data = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
#ifdef TWOLINK_HAVE_FONTCONFIG
        if (QString family = InstalledCopyFamily(data); !family.isEmpty())
            return family;
#endif
    } else {
        data = resource.uncompressedData();
    }
    const int id = QFontDatabase::addApplicationFontFromData(data);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QStringLiteral("DejaVu Sans Condensed") : families.front();
}

} // namespace

// The window's 8-point sans face at 96 dpi: 11 pixels. A condensed face, so that every angle
// the program writes fits one row of the narrowest panel.
QFont WindowFont()
{
    static const QString family = WindowFontFamily();
    QFont font(family);
    font.setStyleName(kFaceStyle);
    font.setPixelSize(11);
    return font;
}

} // namespace twolink
