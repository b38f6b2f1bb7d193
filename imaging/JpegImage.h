#pragma once

#include "imaging/Graphic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The encoded form of a JPEG picture, shared by every copy made from it.
// Once filled, the bytes never change (PDF image objects write them in place).
struct JpegData {
    std::vector<std::uint8_t> bytes;  // the whole file, SOI to EOI; empty until encoded or read
    int width = 0;
    int height = 0;
    bool grayscale = false;
    int components = 3;         // of the frame header: 1, 3 or 4
    bool invertedCmyk = false;  // four components stored as Adobe's inverted CMYK
};

enum class JpegPerformance { BestQuality, BestSpeed };
enum class JpegPixelFormat { Bits24, Bits8 };
enum class JpegScale { FullSize, Half, Quarter, Eighth };

// A JPEG picture: settings, an optional raster and shared coded data.
// Encoding is lazy: a picture made from pixels is encoded only when its bytes
// are asked for, with its own settings, and the bytes stay in the shared data.
class TJPEGImage : public Graphic {
public:
    TJPEGImage();
    TJPEGImage(const TJPEGImage& other);

    GraphicKind kind() const override { return GraphicKind::Jpeg; }
    std::unique_ptr<Graphic> clone() const override;

    int width() const override;
    int height() const override;
    void draw(QPainter& painter, const QRect& dest) const override;
    QImage toImage() const override;  // the raster, decoded first if needed

    // Shares the other's coded data, copies its raster (if any) and takes over
    // its quality and grayscale setting.
    void assign(const TJPEGImage& other);
    // Starts new, empty coded data and takes a copy of the raster.
    void assignRaster(const QImage& raster);

    int compressionQuality() const { return quality_; }
    void setCompressionQuality(int quality) { quality_ = quality; }
    bool grayscale() const { return grayscale_; }
    // Discards the raster when the value changes; returns whether it did.
    bool setGrayscale(bool value);
    bool progressiveEncoding() const { return progressive_; }
    void setProgressiveEncoding(bool value) { progressive_ = value; }
    JpegPerformance performance() const { return performance_; }
    void setPerformance(JpegPerformance value) { performance_ = value; }
    JpegPixelFormat pixelFormat() const { return pixelFormat_; }
    void setPixelFormat(JpegPixelFormat value) { pixelFormat_ = value; }
    bool progressiveDisplay() const { return progressiveDisplay_; }
    void setProgressiveDisplay(bool value) { progressiveDisplay_ = value; }
    JpegScale scale() const { return scale_; }
    void setScale(JpegScale value) { scale_ = value; }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool value) { smoothing_ = value; }

    // Width and height follow the raster or the coded data.
    [[noreturn]] void setWidth(int);
    [[noreturn]] void setHeight(int);

    bool hasRaster() const { return !raster_.isNull(); }
    // The held bytes, encoding first when there are none yet.
    const std::vector<std::uint8_t>& codedBytes();
    // The coded data as held, without encoding (for tests and sharing checks).
    const std::shared_ptr<JpegData>& data() const { return data_; }

    // Writes the held bytes (encoding first if needed) whole or not at all.
    void saveToFile(const std::string& path);
    // Takes all the bytes as new coded data, discards the raster, reads the header.
    void loadFromBytes(std::vector<std::uint8_t> bytes);
    // The same from a regular file; an empty file, or one without a frame,
    // raises EJPEG "Image JPEG incorrecte.".
    void loadFromFile(const std::string& path);
    // Takes coded data whose header was read elsewhere (by a decoding worker).
    void adoptCodedData(JpegData data, bool progressive);

private:
    const QImage& decodedRaster() const;

    std::shared_ptr<JpegData> data_;
    mutable QImage raster_;
    int quality_ = 90;
    bool grayscale_ = false;
    bool progressive_ = false;
    JpegPerformance performance_ = JpegPerformance::BestQuality;
    JpegPixelFormat pixelFormat_ = JpegPixelFormat::Bits24;
    bool progressiveDisplay_ = false;
    JpegScale scale_ = JpegScale::FullSize;
    bool smoothing_ = true;
};
