#pragma once

#include <QImage>
#include <QRect>

class QPainter;

// Draws a raster scaled into dest, smoothly when its size changes.
void drawImageScaled(QPainter& painter, const QRect& dest, const QImage& image);
