#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QStringList>

#include <vector>

// The bounding box in millimetres, from the paper's top-left edge, of the
// pixels of `page` inside `regionMm` that are closer to `color` than to white.
// Empty when there are none.
QRectF colouredBoxMm(const QImage& page, int dpi, const QRectF& regionMm, QColor color);

// The stretches of `page`, across (Qt::Horizontal) or down, in millimetres
// from the paper's edge, where some pixel is closer to `color` than to white:
// a grid of boxes of that colour gives one stretch per column (or row).
struct StretchMm {
    double from = 0;
    double to = 0;
    double length() const { return to - from; }
};
std::vector<StretchMm> colouredStretchesMm(const QImage& page, int dpi, QColor color, Qt::Orientation direction);

// Where the pictures of the two reports lie on paper, in millimetres.
QRectF singleSlotMm();
QRectF gridSquareMm(int slot);  // slot 1 to 12
// The rectangle of a W x H picture larger than its box, fitted and centred.
QRectF fittedMm(const QRectF& box, int width, int height);

// What is wrong with a rendered page of the N-up report showing `count`
// copies of a W x H picture of `color` (larger than a square), or of the
// single-image report: every box must lie within 0.3 mm of its place, and
// nothing coloured elsewhere. Empty when all is well.
QStringList gridPageProblems(const QImage& page, int dpi, int count, int width, int height, QColor color);
QStringList singlePageProblems(const QImage& page, int dpi, int width, int height, QColor color);
