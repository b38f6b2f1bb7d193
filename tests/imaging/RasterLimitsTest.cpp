// The memory limit counts every raster alive at once, and a scoped limit
// holds for what runs inside its scope only.
#include "common/Errors.h"
#include "imaging/Bitmap.h"
#include "imaging/JpegImage.h"
#include "imaging/Picture.h"
#include "imaging/RasterLimits.h"
#include "imaging/Rendering.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GTestChecks.h"

#include <gtest/gtest.h>

namespace {

Picture pictureOf(const QImage& pixels)
{
    Picture picture;
    picture.setGraphic(std::make_unique<Bitmap>(pixels));
    return picture;
}

const char* kMessage = "Mémoire insuffisante pour une image de 1000 x 1000 pixels";

} // namespace

TEST(RasterLimits, scopesNestAndPutTheLimitBack)
{
    EXPECT_EQ(rasterByteLimit(), kMaxRasterBytes);
    {
        const RasterLimitScope outer(1 << 20);
        EXPECT_EQ(rasterByteLimit(), 1 << 20);
        {
            // A scope never raises the limit it finds.
            const RasterLimitScope inner(std::int64_t(1) << 40);
            EXPECT_EQ(rasterByteLimit(), 1 << 20);
        }
        EXPECT_EQ(rasterByteLimit(), 1 << 20);
        EXPECT_CHECK(expectError<EOutOfMemory>([] { checkRasterSize(1000, 1000, 4); }, kMessage));
    }
    EXPECT_EQ(rasterByteLimit(), kMaxRasterBytes);
    checkRasterSize(1000, 1000, 4);
}

TEST(RasterLimits, renderingCountsTheSourceBesideItsCopy)
{
    // A grey source of 1 MB and its copy on white of 3 MB.
    QImage grey(1000, 1000, QImage::Format_Grayscale8);
    grey.fill(90);
    const Picture picture = pictureOf(grey);
    {
        const RasterLimitScope limit(3'500'000);
        EXPECT_CHECK(expectError<EOutOfMemory>([&] { renderOnWhite(picture); }, kMessage));
    }
    {
        const RasterLimitScope limit(4'500'000);
        EXPECT_EQ(renderOnWhite(picture).size(), QSize(1000, 1000));
    }
}

TEST(RasterLimits, renderingAJpegPictureCountsTheRasterItWillDecode)
{
    TJPEGImage jpeg;
    QImage pixels(1000, 1000, QImage::Format_RGB888);
    pixels.fill(Qt::darkRed);
    jpeg.assignRaster(pixels);
    std::vector<std::uint8_t> bytes = jpeg.codedBytes();
    auto coded = std::make_unique<TJPEGImage>();
    coded->loadFromBytes(std::move(bytes));
    coded->setPixelFormat(JpegPixelFormat::Bits24);
    Picture picture;
    picture.setGraphic(std::move(coded));
    const RasterLimitScope limit(5'000'000);  // one RGB888 raster of 3 MB fits, two do not
    EXPECT_CHECK(expectError<EOutOfMemory>([&] { renderOnWhite(picture); }, kMessage));
}

TEST(RasterLimits, encodingCountsTheConvertedCopy)
{
    // A 32-bit raster of 4 MB is converted to a 3 MB copy before encoding.
    QImage raster(1000, 1000, QImage::Format_RGB32);
    raster.fill(Qt::darkBlue);
    TJPEGImage jpeg;
    jpeg.assignRaster(raster);
    {
        const RasterLimitScope limit(6'000'000);
        EXPECT_CHECK(expectError<EOutOfMemory>([&] { jpeg.codedBytes(); }, kMessage));
    }
    const RasterLimitScope limit(8'000'000);
    EXPECT_FALSE(jpeg.codedBytes().empty());
}
