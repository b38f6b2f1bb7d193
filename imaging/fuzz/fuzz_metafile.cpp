// Reads a WMF or an EMF and draws it into two small rasters of different shapes.
#include "common/Errors.h"
#include "imaging/metafile/Metafile.h"
#include "imaging/fuzz/FuzzSupport.h"

#include <QPainter>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const auto metafile = Metafile::fromBytes(bytesOf(data, size));
        for (const QSize s : {QSize(48, 32), QSize(17, 61)}) {
            QImage image(s, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            metafile->draw(painter, image.rect());
        }
    } catch (const Exception&) {
    }
    return 0;
}
