#pragma once

#include "imaging/JpegImage.h"
#include "imaging/Picture.h"

#include <memory>
#include <string>

// The pictures of contact sheets, each file read by the readers of Ouvrir.

// A picture as a slot of the PDF page takes it: JPEG coded data, and the
// Exif orientation its stored pixels are shown in.
struct SheetJpeg {
    std::unique_ptr<TJPEGImage> jpeg;
    int orientation = 1;
};

// A JPEG file whose colours need no conversion (grey or RGB, without a
// profile or with an sRGB one) keeps its own bytes and its orientation;
// every other picture is the result of Convertir at the quality, encoded
// now so that only its bytes are kept.
SheetJpeg sheetJpeg(const std::string& file, int quality);

// The picture as Ouvrir shows it, rendered on white and shrunk, when larger,
// to fit a square of longestSide pixels: a printed slot needs no more.
Picture printedSheetPicture(const std::string& file, int longestSide);
