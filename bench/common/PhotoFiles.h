#pragma once

#include <QImage>
#include <QString>

// Photo-like pictures made at run time: gradients, texture and noise, so that
// the coders have real work.
QImage photo(int width, int height, unsigned seed);
// Binary PPM of RGB888 pixels.
void writePpm(const QString& path, const QImage& image);
