#pragma once

#include <QImage>

class Picture;

// The picture drawn at its own size at (0, 0) on a white raster of its size
// (RGB888). Transparent parts come out white. An empty picture gives a null
// image.
QImage renderOnWhite(const Picture& picture);
