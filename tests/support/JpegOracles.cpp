/*
 * Hands pictures to command-line tools and takes the results back through standard input and
 * output. An image becomes a binary PNM, cjpeg turns that into a JPEG, and the PNM that djpeg
 * writes is parsed into an image again. A failing tool causes only a warning, so callers must
 * judge by the bytes or the image they get.
 */
#include "tests/support/JpegOracles.h"

#include "tests/support/OutsideTool.h"

#include <QtGlobal>

#include <cctype>

namespace oracle {

QByteArray run(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    std::vector<std::string> command{program.toStdString()};
    for (const QString& argument : arguments)
        command.push_back(argument.toStdString());
    ToolOptions options;
    options.input = input.toStdString();
    const ToolRun tool = runTool(command, options);
    if (tool.exitCode != 0)
        qWarning("%s %s: %s", qPrintable(program), qPrintable(arguments.join(' ')), tool.err.c_str());
    return QByteArray::fromStdString(tool.out);
}

QByteArray toPnm(const QImage& image, bool gray)
{
    const QImage pixels = image.convertToFormat(gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    QByteArray out = QByteArray(gray ? "P5\n" : "P6\n") + QByteArray::number(pixels.width()) + ' '
                     + QByteArray::number(pixels.height()) + "\n255\n";
    // Scan lines are padded to a multiple of four bytes but PNM rows are not: 321 RGB pixels fill
    // 963 bytes of a 964-byte line.
    const int rowBytes = pixels.width() * (gray ? 1 : 3);
    for (int y = 0; y < pixels.height(); ++y)
        out.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), rowBytes);
    return out;
}

QImage fromPnm(const QByteArray& bytes)
{
    // Header: magic, width, height, maxval, each followed by white space.
    int at = 2;
    // Skips white space, reads a decimal number and stops on the byte after it; where no digit
    // stands it gives 0.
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
    // The maximum is read only to step past it, and samples are taken as 8-bit values. Exactly one
    // white-space byte is skipped after it, because the first sample may itself have the value of
    // a space.
    number();
    ++at;
    QImage image(width, height, QImage::Format_RGB888);
    const int channels = gray ? 1 : 3;
    // Too few samples give a null image, so the loops below never read past the data.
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

std::string gradientJpeg(int width, int height, int quality)
{
    QImage gradient(width, height, QImage::Format_RGB888);
    // Red and green reach 255 at the far edge: x = 2 of width 5 gives 2 * 255 / 4 = 127. A side of
    // one pixel divides by 1 instead of 0.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            gradient.setPixel(x, y, qRgb(x * 255 / (width > 1 ? width - 1 : 1), y * 255 / (height > 1 ? height - 1 : 1),
                                         (x + y) % 256));
    return cjpeg(gradient, quality).toStdString();
}

} // namespace oracle
