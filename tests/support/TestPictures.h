#pragma once

#include "imaging/Picture.h"

#include <QColor>
#include <QImage>

// A photo-like test picture: smooth gradients, edges and noise, fixed seed.
QImage testPicture(int width, int height, unsigned seed = 1);

// A picture holding these pixels as a bitmap.
Picture bitmapPicture(const QImage& pixels);

// A bitmap picture of one colour, easy to find where it is drawn.
Picture solidPicture(int width, int height, QColor color = Qt::red);
