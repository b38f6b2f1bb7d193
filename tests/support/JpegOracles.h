#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// Outside programs that decide what correct JPEG bytes and pixels are
// (cjpeg, djpeg, ImageMagick's convert), and the plain files they talk in.
namespace oracle {

// Runs a program with stdin fed from input; fails the test on a non-zero exit.
QByteArray run(const QString& program, const QStringList& arguments, const QByteArray& input = {});

// Binary PPM (P6) of an image's pixels, PGM (P5) when gray is asked for.
QByteArray toPnm(const QImage& image, bool gray = false);
// Reads a binary P5/P6 file into RGB888 (gray samples repeated).
QImage fromPnm(const QByteArray& bytes);

// cjpeg -dct float -baseline -quality Q of the image's pixels.
QByteArray cjpeg(const QImage& image, int quality, const QStringList& extra = {});
// djpeg -dct float -ppm of a JPEG file, with extra options first.
QImage djpeg(const QByteArray& jpeg, const QStringList& extra = {});

// A photo-like test picture: smooth gradients, edges and noise, fixed seed.
QImage testPicture(int width, int height, unsigned seed = 1);

// The image as RGB888 (through its colour table for indexed images).
QImage asRgb888(const QImage& image);

// Empty when both have the same size and RGB pixels, else the first difference.
QString firstDifference(const QImage& actual, const QImage& expected);

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

} // namespace oracle
