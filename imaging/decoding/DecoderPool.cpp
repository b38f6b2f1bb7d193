/*
 * Wraps the worker pool so that its outcomes come out as graphics. DecoderPool starts or adopts a
 * job and returns a DecodeTicket; the caller advances the ticket, may fetch a preview, and ends
 * with take, which maps the worker's memory to a raster and coded bytes and builds the graphic of
 * the reported kind. A picture that cannot be mapped, or is of an unknown kind, ends in the
 * ticket's throwNonsense.
 */
#include "imaging/decoding/DecoderPool.h"

#include "imaging/Bitmap.h"
#include "imaging/ColourTables.h"
#include "imaging/Icon.h"
#include "imaging/JpegImage.h"
#include "imaging/RasterGraphic.h"
#include "imaging/decoding/SharedPicture.h"
#include "imaging/readers/PictureReaders.h"

std::unique_ptr<Graphic> DecodeTicket::take()
{
    DecodedOutcome outcome = ticket_->takeOutcome();
    const DecodedPicture& picture = outcome.picture;
    std::optional<SharedPicture> shared = sharedPictureOf(outcome.memory, picture);
    if (!shared)
        ticket_->throwNonsense();
    QImage raster = withCompleteColourTable(std::move(shared->raster));
    switch (picture.kind) {
    case DecodedKind::Bitmap:
        return std::make_unique<Bitmap>(std::move(raster));
    case DecodedKind::Icon:
        return std::make_unique<Icon>(std::move(raster));
    case DecodedKind::Raster:
        // QByteArray copies the bytes, so the graphic does not depend on the shared picture, which
        // ends with this call.
        return std::make_unique<RasterGraphic>(
            QString::fromStdString(picture.formatName), std::move(raster),
            QByteArray(reinterpret_cast<const char*>(shared->coded.data()), qsizetype(shared->coded.size())));
    // Only the coded bytes and header fields are handed on. The picture starts without a raster
    // and decodes one when first drawn.
    case DecodedKind::Jpeg: {
        auto jpeg = std::make_unique<TJPEGImage>();
        JpegData data;
        data.bytes = std::move(shared->coded);
        data.width = picture.jpeg.width;
        data.height = picture.jpeg.height;
        data.grayscale = picture.jpeg.grayscale;
        data.components = picture.jpeg.components;
        data.invertedCmyk = picture.jpeg.invertedCmyk;
        jpeg->adoptCodedData(std::move(data), picture.jpeg.progressive);
        return jpeg;
    }
    }
    // Reached when the kind matches none of the cases above.
    ticket_->throwNonsense();
}

QImage DecodeTicket::takePreview()
{
    std::optional<DecodedOutcome> preview = ticket_->takePreview();
    if (!preview)
        return {};
    std::optional<SharedPicture> shared = sharedPictureOf(preview->memory, preview->picture);
    // An unusable preview gives a null image instead of an error, unlike take, since the full
    // picture is still to come.
    return shared ? shared->raster : QImage();
}

DecoderPool& DecoderPool::shared()
{
    // Built at the first call, then kept until the program ends.
    static DecoderPool pool(decoderProgramPath());
    return pool;
}

DecoderPool::DecoderPool(std::string program, int idleWorkers)
    : workers_(std::move(program), jpegDecoderProgramPath(), idleWorkers)
{
}

std::unique_ptr<DecodeTicket> DecoderPool::start(RegularFile file, const std::string& extension, DecodeMode mode,
                                                 int previewWidth, int previewHeight)
{
    // Plain new, because the ticket's constructor is private and make_unique could not reach it.
    return std::unique_ptr<DecodeTicket>(new DecodeTicket(workers_.start(
        file.descriptor(), extension, pictureKindName(extension), mode, previewWidth, previewHeight)));
}

std::unique_ptr<DecodeTicket> DecoderPool::adopt(int socket, const std::string& extension, DecodeMode mode,
                                                 bool rowsAsDecoded)
{
    return std::unique_ptr<DecodeTicket>(
        new DecodeTicket(workers_.adopt(socket, extension, pictureKindName(extension), mode, rowsAsDecoded)));
}

std::unique_ptr<Graphic> DecoderPool::decode(RegularFile file, const std::string& extension, DecodeMode mode)
{
    // Blocks until the worker is done; the ticket lives just for this expression.
    return start(std::move(file), extension, mode)->take();
}

void prestartForFile(const std::string& path)
{
    if (isJpegExtension(pictureExtensionOf(path)))
        DecoderPool::shared().prestartJpegOnly();
    else
        DecoderPool::shared().prestart();
}
