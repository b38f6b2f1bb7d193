/*
 * Translates between the program's pictures and the clipboard's mime data. Copying goes through
 * copyPicture, which places either a rendering on white or what clipboardDataFor builds for the
 * graphic's kind. Pasting has two paths: pastePicture takes the image that Qt delivers, while
 * pastedFile only lifts out the coded bytes, and pasteGraphic takes the graphic read from such
 * bytes. Both end in a Bitmap with a completed colour table, and both leave the target empty when
 * there is nothing usable.
 */
#include "app/ClipboardExchange.h"

#include "imaging/FileFacts.h"
#include "common/Errors.h"
#include "imaging/Bitmap.h"
#include "imaging/ColourTables.h"
#include "imaging/metafile/Metafile.h"
#include "imaging/Picture.h"
#include "imaging/RasterGraphic.h"
#include "imaging/Rendering.h"
#include "imaging/readers/PictureReaders.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>

namespace {

std::unique_ptr<QMimeData> imageData(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    auto data = std::make_unique<QMimeData>();
    data->setImageData(image);
    return data;
}

}  // namespace

// An extension of ".Wmf" gives false, so copyPicture then offers the metafile's own bytes instead
// of a rendering.
bool copiesRendering(const QString& consultedFileName)
{
    const QString extension = fileExtensionOf(consultedFileName);
    return extension == QLatin1String(".wmf") || extension == QLatin1String(".WMF");
}

// The caller owns the result. It is also null when the graphic yields no pixels, or for a metafile
// without file bytes.
std::unique_ptr<QMimeData> clipboardDataFor(const Picture& picture)
{
    const Graphic* graphic = picture.graphic();
    if (!graphic)
        return nullptr;
    switch (graphic->kind()) {
    case GraphicKind::Icon:
        throw EClipboardException("Le Presse-papiers ne supporte pas les icônes");
    case GraphicKind::Metafile: {
        const auto& metafile = static_cast<const Metafile&>(*graphic);
        if (metafile.fileBytes().isEmpty())
            return nullptr;
        auto data = std::make_unique<QMimeData>();
        data->setData(QString::fromLatin1(metafile.enhanced() ? kEmfMimeType : kWmfMimeType), metafile.fileBytes());
        return data;
    }
    case GraphicKind::Raster: {
        const auto& raster = static_cast<const RasterGraphic&>(*graphic);
        auto data = imageData(raster.image());
        // The GIF bytes are added beside the image, so a program that does not take image/gif
        // still gets pixels. A raster without pixels offers neither.
        if (data && raster.formatName() == QLatin1String("GIF") && !raster.fileBytes().isEmpty())
            data->setData(QString::fromLatin1(kGifMimeType), raster.fileBytes());
        return data;
    }
    case GraphicKind::Bitmap:
    case GraphicKind::Jpeg:
        // A JPEG picture gives its raster, decoded first if it has none.
        return imageData(graphic->toImage());
    }
    // Reached only if kind() holds a value that no case lists, as each case returns or throws.
    return nullptr;
}

void copyPicture(QClipboard& clipboard, const Picture& picture, const QString& consultedFileName)
{
    if (copiesRendering(consultedFileName) && picture.hasGraphic()) {
        // Rendered before the clipboard is emptied, so an error here leaves the old contents in
        // place. A null rendering leaves the clipboard empty.
        const QImage raster = renderOnWhite(picture);
        clipboard.clear();
        if (!raster.isNull())
            clipboard.setImage(raster);
        return;
    }
    clipboard.clear();
    std::unique_ptr<QMimeData> data = clipboardDataFor(picture);
    // The clipboard takes ownership of the mime data, hence the release.
    if (data)
        clipboard.setMimeData(data.release());
}

void pastePicture(const QClipboard& clipboard, Picture& target)
{
    target.clear();
    const QMimeData* data = clipboard.mimeData();
    if (!data || !data->hasImage())
        return;
    // Another program's bitmap may use indices past the end of its colour table.
    QImage image = withCompleteColourTable(qvariant_cast<QImage>(data->imageData()));
    if (image.isNull())
        return;
    target.setGraphic(std::make_unique<Bitmap>(std::move(image)));
}

std::optional<PastedFile> pastedFile(const QClipboard& clipboard)
{
    if (clipboard.ownsClipboard())
        return std::nullopt;
    const QMimeData* data = clipboard.mimeData();
    if (!data)
        return std::nullopt;
    // The table's order decides, not the clipboard's: when image/jpeg and image/png are both
    // offered, the PNG is taken if a reader for it exists.
    static const std::pair<const char*, const char*> kinds[] = {
        {"image/png", "png"}, {"image/bmp", "bmp"},   {"image/x-bmp", "bmp"}, {"image/tiff", "tif"},
        {"image/webp", "webp"}, {"image/gif", "gif"}, {"image/jpeg", "jpg"},
    };
    const QStringList offered = data->formats();
    for (const auto& [type, extension] : kinds) {
        if (!offered.contains(QLatin1String(type)) || !hasPictureReader(extension))
            continue;
        QByteArray bytes = data->data(QLatin1String(type));
        // A type offered without bytes does not end the search; the next kind is tried.
        if (!bytes.isEmpty())
            return PastedFile{std::move(bytes), extension};
    }
    return std::nullopt;
}

void pasteGraphic(std::unique_ptr<Graphic> graphic, Picture& target)
{
    // Emptied before the conversion, so a null or empty graphic, or an error in toImage, leaves no
    // earlier picture behind.
    target.clear();
    if (!graphic || graphic->empty())
        return;
    QImage image = withCompleteColourTable(graphic->toImage());
    if (!image.isNull())
        target.setGraphic(std::make_unique<Bitmap>(std::move(image)));
}
