#pragma once

#include "imaging/JpegImage.h"

#include <QImage>

class Picture;

// The picture drawn at its own size at (0, 0) on a white raster of its size
// (RGB888). Transparent parts come out white. An empty picture gives a null
// image.
QImage renderOnWhite(const Picture& picture);

// Convertir and Enregistrer: the picture rendered on white as a JPEG picture
// carrying the quality, grayscale off. Nothing is encoded until its bytes are
// asked for.
TJPEGImage jpegOnWhite(const Picture& picture, int quality);
