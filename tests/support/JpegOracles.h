#pragma once

#include <QByteArray>
#include <QImage>
#include <QStringList>

#include <string>

// Outside programs that decide what correct JPEG bytes and pixels are
// (cjpeg, djpeg and ImageMagick's convert), and the plain files they talk in.
namespace oracle {

// Runs a program with stdin fed from input and gives its standard output;
// warns with its standard error when it fails.
QByteArray run(const QString& program, const QStringList& arguments, const QByteArray& input = {});

// Binary PPM (P6) of an image's pixels, PGM (P5) when gray is asked for.
QByteArray toPnm(const QImage& image, bool gray = false);
// Reads a binary P5/P6 file into RGB888 (gray samples repeated).
QImage fromPnm(const QByteArray& bytes);

// cjpeg -dct float -baseline -quality Q of the image's pixels.
QByteArray cjpeg(const QImage& image, int quality, const QStringList& extra = {});
// djpeg -dct float -ppm of a JPEG file, with extra options first.
QImage djpeg(const QByteArray& jpeg, const QStringList& extra = {});

// cjpeg's JPEG of a smooth colour gradient, for tests that only carry the
// bytes (the PDF writer's).
std::string gradientJpeg(int width, int height, int quality = 75);

} // namespace oracle
