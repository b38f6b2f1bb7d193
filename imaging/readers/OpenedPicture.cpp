/*
 * Turns a JPEG graphic into a raster through Bitmap::fromGraphic; a null pointer or a graphic of
 * another kind is handed back as it came.
 */
#include "imaging/readers/OpenedPicture.h"

#include "imaging/Bitmap.h"
#include "imaging/readers/PictureReaders.h"

std::unique_ptr<Graphic> asOpenedGraphic(std::unique_ptr<Graphic> graphic)
{
    if (!graphic || graphic->kind() != GraphicKind::Jpeg)
        return graphic;
    std::unique_ptr<Graphic> raster = Bitmap::fromGraphic(*graphic);
    return raster;
}

std::unique_ptr<Graphic> readAsOpened(const std::string& path)
{
    return asOpenedGraphic(readPictureFile(path));
}
