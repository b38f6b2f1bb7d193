#pragma once

#include "tests/support/Check.h"

#include <QImage>

// Passes when both images have the same size and pixels, else names the
// first pixel that differs. They are compared as ARGB32 when either has an
// alpha channel, else as RGB888, whatever their own formats.
Check sameImage(const QImage& actual, const QImage& expected);

// The same with the alpha channels left out: only the colours count.
Check sameColours(const QImage& actual, const QImage& expected);
