/*
 * Prepares pictures for contact sheets, as JPEG data for a PDF or as a reduced raster for a
 * printer. For the PDF, a file's own JPEG bytes are passed through when their colours allow it,
 * which avoids a second lossy encoding; otherwise the picture is rendered on white and encoded
 * afresh.
 */
#include "app/cli/SheetPictures.h"

#include "app/cli/OpenedSource.h"
#include "imaging/Bitmap.h"
#include "imaging/ColourConversion.h"
#include "imaging/JpegCodec.h"
#include "imaging/Rendering.h"
#include "imaging/decoding/PictureDecoding.h"

namespace {

// The coded data of a JPEG file kept as they are, or nothing when its
// colours would be converted on opening.
std::unique_ptr<TJPEGImage> unconvertedJpeg(std::unique_ptr<Graphic>& graphic)
{
    auto* jpeg = dynamic_cast<TJPEGImage*>(graphic.get());
    if (!jpeg || !jpeg->data() || jpeg->data()->bytes.empty() || jpeg->data()->components == 4)
        return nullptr;
    const std::vector<std::uint8_t>& bytes = jpeg->data()->bytes;
    const QByteArray icc = readJpegIccProfile(bytes.data(), bytes.size());
    if (!icc.isEmpty() && !describesSrgb(icc))
        return nullptr;
    // Ownership moves only here; on the earlier returns graphic still holds the picture and the
    // caller goes on with it.
    graphic.release();
    return std::unique_ptr<TJPEGImage>(jpeg);
}

} // namespace

SheetJpeg sheetJpeg(const std::string& file, int quality)
{
    std::unique_ptr<Graphic> graphic = decodePictureFile(file, DecodeMode::Picture);
    if (std::unique_ptr<TJPEGImage> own = unconvertedJpeg(graphic)) {
        const std::vector<std::uint8_t>& bytes = own->data()->bytes;
        const int orientation = readJpegHeader(bytes.data(), bytes.size()).orientation;
        return {std::move(own), orientation};
    }
    Picture source;
    // A JPEG that could not keep its bytes is decoded again as Ouvrir does it; for other kinds the
    // graphic already decoded is used.
    if (graphic && graphic->kind() == GraphicKind::Jpeg)
        source = openedSource(file);
    else
        source.setGraphic(std::move(graphic));
    TJPEGImage converted = jpegOnWhite(source, quality);
    auto encoded = std::make_unique<TJPEGImage>();
    // Loaded from the coded bytes into a fresh image, so the rendered pixels go away with
    // converted when the function returns.
    encoded->loadFromBytes(converted.codedBytes());
    encoded->setCompressionQuality(quality);
    return {std::move(encoded), 1};
}

Picture printedSheetPicture(const std::string& file, int longestSide)
{
    QImage raster = renderOnWhite(openedSource(file));
    // Either side may be the one that is too long: 4000 by 2000 with a limit of 1000 becomes 1000
    // by 500. Smaller pictures are not enlarged.
    if (raster.width() > longestSide || raster.height() > longestSide)
        raster = raster.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Picture picture;
    picture.setGraphic(std::make_unique<Bitmap>(std::move(raster)));
    return picture;
}
