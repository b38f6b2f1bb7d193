/*
 * Gathers what can be told about a picture file and turns it into label texts. fileFactsOf splits
 * the path, looks the extension up in a table and asks the file system for size and time;
 * factLines then renders the result. A time that could not be read is stored as an empty optional
 * and becomes an error only when its text is asked for, so the other facts can still be gathered.
 */
#include "imaging/FileFacts.h"

#include "common/Errors.h"
#include "imaging/plain/FileReading.h"

#include <QFileInfo>
#include <QLocale>
#include <array>

namespace {

struct FormatRow {
    const char* lower;
    const char* upper;
    const char* name;
};

// Both spellings are stored because formatNameOf compares exactly. The array size has to match the
// rows: a larger one would leave null entries, which an empty extension would match.
constexpr std::array<FormatRow, 17> kFormats{{
    {".bmp", ".BMP", "Bitmaps"},
    {".emf", ".EMF", "Enhanced Metafiles"},
    {".gif", ".GIF", "Compuserve Graphical"},
    {".jpg", ".JPG", "File Interchange Format"},
    {".pcd", ".PCD", "Kodak Photo CD"},
    {".pcx", ".PCX", "Paintbrush"},
    {".png", ".PNG", "Portable Network Graphics"},
    {".psd", ".PSD", "Adobe Photoshop"},
    {".psp", ".PSP", "Paintshop"},
    {".tga", ".TGA", "Truevision Targa"},
    {".tif", ".TIF", "Tagged Image Files"},
    {".wmf", ".WMF", "Windows Metafiles"},
    {".heic", ".HEIC", "High Efficiency Image File Format"},
    {".heif", ".HEIF", "High Efficiency Image File Format"},
    {".avif", ".AVIF", "AV1 Image File Format"},
    {".webp", ".WEBP", "WebP"},
    {".jxl", ".JXL", "JPEG XL"},
}};

const char* const kBadDateMessage = "Argument incorrect pour l'encodage de date";

// The last-write time read from the open file, or none when it cannot be
// opened. A named pipe, a device or a socket is refused as Ouvrir refuses it.
std::optional<QDateTime> lastWriteTime(const QString& fileName)
{
    if (fileName.isEmpty())
        return std::nullopt;
    const std::string path = fileName.toStdString();
    const RegularFile file = RegularFile::tryOpen(path);
    // Tested before the general failure below, which would otherwise turn this case into a mere
    // missing time.
    if (file.failure() == RegularFile::Failure::NotRegular)
        throw EFOpenError("Impossible d'ouvrir le fichier " + path);
    if (file.failure() != RegularFile::Failure::None)
        return std::nullopt;
    const struct timespec& written = file.status().st_mtim;
    // Widened to 64 bits before multiplying. 1 s and 500000000 ns give 1000 + 500 = 1500; a time
    // before 1970 works too, as -1 s and 750000000 ns give -250.
    const qint64 milliseconds = qint64(written.tv_sec) * 1000 + written.tv_nsec / 1000000;
    return QDateTime::fromMSecsSinceEpoch(milliseconds).toLocalTime();
}

}  // namespace

std::optional<QString> formatNameOf(const QString& extension)
{
    for (const FormatRow& row : kFormats) {
        if (extension == QLatin1String(row.lower) || extension == QLatin1String(row.upper))
            return QString::fromLatin1(row.name);
    }
    return std::nullopt;
}

qint64 FileSizeOf(const QString& fileName)
{
    if (fileName.isEmpty())
        return 0;
    // Asks by name without opening the file, so one that the user may not read still has a size
    // while its time is missing.
    const QFileInfo info(fileName);
    return info.exists() ? info.size() : 0;
}

QDateTime FileModifiedDate(const QString& fileName)
{
    std::optional<QDateTime> moment = lastWriteTime(fileName);
    if (!moment)
        throw EConvertError(kBadDateMessage);
    return *moment;
}

QString shortDateText(const QDateTime& moment)
{
    return QLocale::system().toString(moment.date(), QLocale::ShortFormat);
}

QString dateLabelText(const FileFacts& facts)
{
    if (!facts.modified)
        throw EConvertError(kBadDateMessage);
    return shortDateText(*facts.modified);
}

QString fileExtensionOf(const QString& fileName)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // In "/a.b/c" the dot is at 2 and the slash at 4, so the folder's dot is not taken for an
    // extension. With neither, both are -1 and the result is empty. A name like ".png" counts as
    // all extension.
    return dot > slash ? fileName.mid(dot) : QString();
}

FileFacts fileFactsOf(const QString& fileName, const QSize& pictureSize)
{
    FileFacts facts;
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    // Without a slash the index is -1, so the whole name is taken and the folder stays empty.
    facts.name = fileName.mid(slash + 1);
    // For "/a.png" the text before the slash is empty, so the root has to be named explicitly.
    if (slash == 0)
        facts.folder = QStringLiteral("/");
    else if (slash > 0)
        facts.folder = fileName.left(slash);

    facts.extension = fileExtensionOf(fileName);
    facts.formatName = formatNameOf(facts.extension);

    facts.width = pictureSize.width();
    facts.height = pictureSize.height();
    facts.size = FileSizeOf(fileName);
    facts.modified = lastWriteTime(fileName);
    return facts;
}

QString pixelCountText(int count)
{
    return QString::number(count) + QStringLiteral(" pixels");
}

QString byteCountText(qint64 size)
{
    return QString::number(size) + QStringLiteral(" octets");
}

std::vector<std::pair<QString, QString>> factLines(const FileFacts& facts)
{
    return {
        {QStringLiteral("Nom"), facts.name},
        {QStringLiteral("Répertoire"), facts.folder},
        {QStringLiteral("Format"), facts.formatName.value_or(QString())},
        {QStringLiteral("Date de modification"), dateLabelText(facts)},
        {QStringLiteral("Largeur"), pixelCountText(facts.width)},
        {QStringLiteral("Hauteur"), pixelCountText(facts.height)},
        {QStringLiteral("Taille"), byteCountText(facts.size)},
    };
}
