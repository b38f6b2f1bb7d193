#include "JpegOracles.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <random>

namespace oracle {

QByteArray run(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        QTest::qFail(qPrintable(program + " does not start"), __FILE__, __LINE__);
        return {};
    }
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qWarning("%s %s: %s", qPrintable(program), qPrintable(arguments.join(' ')),
                 process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

QByteArray toPnm(const QImage& image, bool gray)
{
    const QImage pixels = gray ? image.convertToFormat(QImage::Format_Grayscale8) : asRgb888(image);
    QByteArray out = QByteArray(gray ? "P5\n" : "P6\n") + QByteArray::number(pixels.width()) + ' '
                     + QByteArray::number(pixels.height()) + "\n255\n";
    const int rowBytes = pixels.width() * (gray ? 1 : 3);
    for (int y = 0; y < pixels.height(); ++y)
        out.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), rowBytes);
    return out;
}

QImage fromPnm(const QByteArray& bytes)
{
    // Header: magic, width, height, maxval, each followed by white space.
    int at = 2;
    auto number = [&]() {
        while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at])))
            ++at;
        int value = 0;
        while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])))
            value = value * 10 + (bytes[at++] - '0');
        return value;
    };
    if (!bytes.startsWith("P5") && !bytes.startsWith("P6"))
        return {};
    const bool gray = bytes.startsWith("P5");
    const int width = number(), height = number();
    number();
    ++at;
    QImage image(width, height, QImage::Format_RGB888);
    const int channels = gray ? 1 : 3;
    if (bytes.size() - at < qsizetype(width) * height * channels)
        return {};
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const uchar*>(bytes.constData()) + at + qsizetype(y) * width * channels;
        uchar* out = image.scanLine(y);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                out[x * 3 + c] = in[x * channels + (gray ? 0 : c)];
    }
    return image;
}

QByteArray cjpeg(const QImage& image, int quality, const QStringList& extra)
{
    return run("cjpeg", QStringList{"-dct", "float", "-baseline", "-quality", QString::number(quality)} + extra,
               toPnm(image));
}

QImage djpeg(const QByteArray& jpeg, const QStringList& extra)
{
    return fromPnm(run("djpeg", extra + QStringList{"-dct", "float", "-ppm"}, jpeg));
}

QImage testPicture(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-24, 24);
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const bool edge = ((x / 7) + (y / 5)) % 3 == 0;
            const int r = 255 * x / std::max(1, width - 1);
            const int g = 255 * y / std::max(1, height - 1);
            const int b = edge ? 230 : 40;
            row[x * 3 + 0] = uchar(std::clamp(r + noise(random), 0, 255));
            row[x * 3 + 1] = uchar(std::clamp(g + noise(random), 0, 255));
            row[x * 3 + 2] = uchar(std::clamp(b + noise(random), 0, 255));
        }
    }
    return image;
}

QImage asRgb888(const QImage& image)
{
    return image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
}

QString firstDifference(const QImage& actual, const QImage& expected)
{
    const QImage a = asRgb888(actual), e = asRgb888(expected);
    if (a.size() != e.size())
        return QString("size %1x%2 instead of %3x%4").arg(a.width()).arg(a.height()).arg(e.width()).arg(e.height());
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), e.constScanLine(y), size_t(a.width()) * 3) != 0)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != e.pixel(x, y))
                    return QString("pixel (%1, %2): %3 instead of %4").arg(x).arg(y)
                        .arg(a.pixel(x, y), 8, 16).arg(e.pixel(x, y), 8, 16);
    return {};
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace oracle
