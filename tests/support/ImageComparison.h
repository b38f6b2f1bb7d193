#pragma once

#include "tests/support/Check.h"

#include <QImage>

// Passes when both images have the same size and pixels, else names the
// first pixel that differs. They are compared as ARGB32 when either has an
// alpha channel, else as RGB888, whatever their own formats.
Check sameImage(const QImage& actual, const QImage& expected);

// The same with the alpha channels left out: only the colours count.
Check sameColours(const QImage& actual, const QImage& expected);

// Pictures that outside decoders give within a few levels of ours: passes
// when no channel (alpha included) of any pixel differs by more than the
// tolerance; pixels fully transparent in both count as equal whatever their
// colour.
Check withinTolerance(const QImage& actual, const QImage& expected, int tolerance);

// The mean of the absolute channel differences of two pictures of one size
// (255 when their sizes differ).
double meanDifference(const QImage& actual, const QImage& expected);
