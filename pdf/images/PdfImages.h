#pragma once

#include "pdf/PdfTypes.h"

#include <QImage>

#include <memory>
#include <string>
#include <string_view>

class Graphic;

// Turns a picture's graphic into an image XObject, ready for the document to
// register and a page to draw.
class TPdfImageCreator {
public:
    virtual ~TPdfImageCreator() = default;

    // A new image object, owned by the caller, or nothing.
    virtual std::unique_ptr<TPdfImage> MakeImage(Graphic* graphic);

    // [/Indexed /DeviceRGB 255 <lookup>] for an 8-bit indexed image.
    static std::unique_ptr<TPdfArray> MakeIndexedColorSpace(const QImage& bitmap);
};

// "Pdf-Bitmap": the bitmap's pixels, uncompressed, palette-indexed or RGB.
class TPdfBitmapImage : public TPdfImageCreator {
public:
    std::unique_ptr<TPdfImage> MakeImage(Graphic* graphic) override;
};

using PdfImageCreatorMaker = std::unique_ptr<TPdfImageCreator> (*)();

// Looks the creator up by its exact name and makes the image with it; an
// unregistered name fails.
std::unique_ptr<TPdfImage> MakeImageByCreator(Graphic* graphic, std::string_view creatorName);
