#pragma once

#include "pdf/images/PdfImages.h"

// "Pdf-Jpeg": a JPEG picture's data embedded unchanged under DCTDecode.
class TPdfJpegImage : public TPdfImageCreator {
public:
    std::unique_ptr<TPdfImage> MakeImage(Graphic* graphic) override;
};
