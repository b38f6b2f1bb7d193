/*
 * Keeps a JPEG picture in two forms, coded bytes that copies share and a raster of its own, and
 * makes one from the other on demand. Loading or adopting bytes drops the raster, and the first
 * drawing or toImage decodes it again; assignRaster starts from pixels, which codedBytes encodes
 * later. Scale, smoothing, pixel format and performance are read only at that decoding, so they
 * must be set before it.
 */
#include "imaging/JpegImage.h"

#include "common/Errors.h"
#include "imaging/plain/FileReading.h"
#include "common/FileWriting.h"
#include "imaging/JpegCodec.h"

#include <QPainter>

namespace {

int scaleDenominator(JpegScale scale)
{
    switch (scale) {
    case JpegScale::Half: return 2;
    case JpegScale::Quarter: return 4;
    case JpegScale::Eighth: return 8;
    case JpegScale::FullSize: break;
    }
    return 1;
}

int scaledSize(int size, JpegScale scale)
{
    const int d = scaleDenominator(scale);
    // Rounds up, so a partly filled last block still counts: 1001 pixels at Quarter give (1001 +
    // 3) / 4 = 251.
    return (size + d - 1) / d;
}

} // namespace

TJPEGImage::TJPEGImage() : data_(std::make_shared<JpegData>()) {}

TJPEGImage::TJPEGImage(const TJPEGImage& other) = default;

std::unique_ptr<Graphic> TJPEGImage::clone() const
{
    // A new picture with its own default settings, assigned from this one.
    auto copy = std::make_unique<TJPEGImage>();
    copy->assign(*this);
    return copy;
}

int TJPEGImage::width() const
{
    // Without a raster the size is foretold from the header fields, so asking for it decodes
    // nothing.
    return hasRaster() ? raster_.width() : scaledSize(data_->width, scale_);
}

int TJPEGImage::height() const
{
    return hasRaster() ? raster_.height() : scaledSize(data_->height, scale_);
}

void TJPEGImage::draw(QPainter& painter, const QRect& dest) const
{
    const QImage& raster = decodedRaster();
    if (raster.isNull() || dest.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, dest.size() != raster.size());
    painter.drawImage(dest, raster);
    painter.restore();
}

QImage TJPEGImage::toImage() const
{
    return decodedRaster();
}

void TJPEGImage::assign(const TJPEGImage& other)
{
    if (&other == this)
        return;
    // Only the pointer is copied: bytes encoded later through either picture are then held by
    // both.
    data_ = other.data_;
    // Without a raster of its own the other is drawn from the shared data, so
    // an old raster here would show a different picture.
    raster_ = other.raster_;
    quality_ = other.quality_;
    grayscale_ = other.grayscale_;
}

void TJPEGImage::assignRaster(const QImage& raster)
{
    // A new object rather than a cleared one, because other pictures may still share the old
    // bytes. Its empty bytes are what makes codedBytes encode this raster.
    data_ = std::make_shared<JpegData>();
    raster_ = raster;
}

bool TJPEGImage::setGrayscale(bool value)
{
    // An unchanged value must leave the raster alone: jpegOnWhite sets false right after
    // assignRaster, when the raster is the sole copy of the pixels.
    if (value == grayscale_)
        return false;
    raster_ = QImage();
    grayscale_ = value;
    return true;
}

void TJPEGImage::setWidth(int)
{
    throw EInvalidOperation("Impossible de modifier la taille d'une image JPEG");
}

void TJPEGImage::setHeight(int)
{
    throw EInvalidOperation("Impossible de modifier la taille d'une image JPEG");
}

const std::vector<std::uint8_t>& TJPEGImage::codedBytes()
{
    JpegData& data = *data_;
    // Encodes once at most: bytes already held are returned as they are, even if quality or
    // grayscale changed since. With neither bytes nor raster the result is empty.
    if (data.bytes.empty() && hasRaster() && raster_.width() > 0 && raster_.height() > 0) {
        data.width = raster_.width();
        data.height = raster_.height();
        encodeJpeg(raster_, {quality_, grayscale_, progressive_}, data.bytes);
        data.grayscale = grayscale_;
        data.components = grayscale_ ? 1 : 3;
        data.invertedCmyk = false;
    }
    return data.bytes;
}

void TJPEGImage::saveToFile(const std::string& path)
{
    const std::vector<std::uint8_t>& bytes = codedBytes();
    writeFileAtomically(path, bytes.data(), bytes.size());
}

void TJPEGImage::loadFromBytes(std::vector<std::uint8_t> bytes)
{
    data_ = std::make_shared<JpegData>();
    data_->bytes = std::move(bytes);
    raster_ = QImage();
    if (data_->bytes.empty())
        return;
    const JpegHeader header = readJpegHeader(data_->bytes.data(), data_->bytes.size());
    // The size is the upright one, as the raster will be decoded.
    const bool turned = header.orientation >= 5;
    // EXIF orientations 5 to 8 swap the axes: a 4000 x 3000 frame with orientation 6 is reported
    // as 3000 x 4000.
    data_->width = turned ? header.height : header.width;
    data_->height = turned ? header.width : header.height;
    data_->grayscale = header.grayscale;
    data_->components = header.components;
    data_->invertedCmyk = header.invertedCmyk;
    progressive_ = header.progressive;
}

void TJPEGImage::loadFromFile(const std::string& path)
{
    // An empty file is no picture: opened as one, its Enregistrer would write
    // an empty file over the one it came from.
    std::vector<std::uint8_t> bytes = readWholeFile(path);
    if (bytes.empty())
        throw EJPEG(kBadJpegMessage);
    loadFromBytes(std::move(bytes));
}

void TJPEGImage::adoptCodedData(JpegData data, bool progressive)
{
    data_ = std::make_shared<JpegData>(std::move(data));
    raster_ = QImage();
    progressive_ = progressive;
}

const QImage& TJPEGImage::decodedRaster() const
{
    // Fills the mutable raster_ from const methods, so even drawing changes the object. Later
    // calls return the same raster until it is dropped.
    if (raster_.isNull() && !data_->bytes.empty()) {
        JpegDecodeOptions options;
        options.grayscale = grayscale_;
        options.eightBit = pixelFormat_ == JpegPixelFormat::Bits8;
        options.fastDct = performance_ == JpegPerformance::BestSpeed;
        options.smoothing = smoothing_;
        options.scaleDenominator = scaleDenominator(scale_);
        raster_ = decodeJpeg(data_->bytes.data(), data_->bytes.size(), options);
    }
    return raster_;
}
