/*
 * Carries a decoded picture between processes as one block of memory: the raster's rows, then four
 * bytes for each colour of its table, then the coded bytes. sealedPictureMemory derives the layout
 * fields from the image and writes the parts in that order; sharedPictureOf finds them again from
 * the same fields, so the two have to change together. Colours and coded bytes are copied out,
 * while the raster stays over the mapping and holds a reference to it.
 */
#include "imaging/decoding/SharedPicture.h"

#include <cstring>

// The protocol names the formats by QImage's numbers.
static_assert(kFormatMono == QImage::Format_Mono && kFormatMonoLsb == QImage::Format_MonoLSB
              && kFormatIndexed8 == QImage::Format_Indexed8 && kFormatRgb32 == QImage::Format_RGB32
              && kFormatArgb32 == QImage::Format_ARGB32 && kFormatArgb32Pm == QImage::Format_ARGB32_Premultiplied
              && kFormatRgb16 == QImage::Format_RGB16 && kFormatRgb888 == QImage::Format_RGB888
              && kFormatRgbx8888 == QImage::Format_RGBX8888 && kFormatRgba8888 == QImage::Format_RGBA8888
              && kFormatRgba8888Pm == QImage::Format_RGBA8888_Premultiplied
              && kFormatGrayscale8 == QImage::Format_Grayscale8 && kFormatRgbx64 == QImage::Format_RGBX64
              && kFormatRgba64 == QImage::Format_RGBA64 && kFormatRgba64Pm == QImage::Format_RGBA64_Premultiplied
              && kFormatGrayscale16 == QImage::Format_Grayscale16 && kFormatBgr888 == QImage::Format_BGR888);

namespace {

// QImage's cleanup callback: info is the heap-held shared_ptr made in sharedPictureOf, and
// deleting it drops the image's hold on the mapping.
void releaseBytes(void* info)
{
    delete static_cast<std::shared_ptr<const SharedBytes>*>(info);
}

} // namespace

int sealedPictureMemory(const QImage& raster, const std::vector<std::uint8_t>& coded, DecodedPicture& picture)
{
    picture.hasRaster = !raster.isNull();
    picture.width = raster.width();
    picture.height = raster.height();
    picture.imageFormat = picture.hasRaster ? std::uint32_t(raster.format()) : 0;
    picture.bytesPerLine = picture.hasRaster ? raster.bytesPerLine() : 0;
    const QList<QRgb> colours = raster.colorTable();
    picture.colourCount = picture.hasRaster ? std::uint32_t(colours.size()) : 0;
    picture.codedBytes = std::int64_t(coded.size());
    if (!picture.hasRaster)
        picture.width = picture.height = 0;
    // The size is computed from picture, so its layout fields have to be filled before this call.
    std::unique_ptr<SealedMemory> memory = SealedMemory::create(sharedBytesNeeded(picture));
    if (!memory)
        return -1;
    std::uint8_t* out = memory->data();
    if (picture.hasRaster) {
        // Whole lines are copied, padding included: 5 x 2 pixels in Indexed8 with 8-byte lines
        // take 16 bytes, and the colours start at offset 16.
        const std::size_t rows = std::size_t(picture.bytesPerLine) * std::size_t(picture.height);
        std::memcpy(out, raster.constBits(), rows);
        out += rows;
        for (QRgb colour : colours) {
            const std::uint32_t entry = colour;
            std::memcpy(out, &entry, 4);
            out += 4;
        }
    }
    if (!coded.empty())
        std::memcpy(out, coded.data(), coded.size());
    return memory->seal();
}

std::optional<SharedPicture> sharedPictureOf(const std::shared_ptr<const SharedBytes>& bytes,
                                             const DecodedPicture& picture)
{
    SharedPicture shared;
    // Without memory the result is an empty SharedPicture; nullopt is kept for a layout that makes
    // no image.
    if (!bytes)
        return shared;
    const std::uint8_t* data = bytes->data();
    const std::size_t rows = picture.hasRaster ? std::size_t(picture.bytesPerLine) * std::size_t(picture.height) : 0;
    QList<QRgb> colours;
    for (std::uint32_t i = 0; i < picture.colourCount; ++i) {
        std::uint32_t entry;
        // Copied byte by byte because the end of the rows need not be aligned for a 32-bit read.
        std::memcpy(&entry, data + rows + i * 4, 4);
        colours.append(entry);
    }
    const std::uint8_t* coded = data + rows + picture.colourCount * 4;
    shared.coded.assign(coded, coded + picture.codedBytes);
    if (!picture.hasRaster)
        return shared;
    auto* owner = new std::shared_ptr<const SharedBytes>(bytes);
    shared.raster = QImage(data, picture.width, picture.height, qsizetype(picture.bytesPerLine),
                           static_cast<QImage::Format>(picture.imageFormat), releaseBytes, owner);
    // A null image holds no cleanup function to run later, so the owner is freed here.
    if (shared.raster.isNull()) {
        releaseBytes(owner);
        return std::nullopt;
    }
    // On the nullopt return below, destroying shared.raster runs releaseBytes, so the owner is not
    // freed by hand there.
    if (!colours.isEmpty())
        shared.raster.setColorTable(colours);
    else if (shared.raster.format() == QImage::Format_Indexed8 || shared.raster.format() == QImage::Format_Mono
             || shared.raster.format() == QImage::Format_MonoLSB)
        return std::nullopt;
    return shared;
}
