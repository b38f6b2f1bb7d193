#include "imaging/PlainRasterImage.h"
#include "imaging/plain/JpegDcPicture.h"
#include "tests/support/GTestChecks.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/JpegOracles.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

namespace {

QImage dcPicture(const QByteArray& jpeg, int threads)
{
    return imageOfRaster(decodeJpegDcPicture(reinterpret_cast<const std::uint8_t*>(jpeg.constData()),
                                             std::size_t(jpeg.size()), threads));
}

// Big enough for its entropy-coded data to be shared out among several threads.
const QImage& photo()
{
    static const QImage picture = testPicture(1603, 1201, 7);
    return picture;
}

} // namespace

// djpeg's 1/8 scale is the oracle: the same DC values, a block to a pixel;
// subsampled chroma is repeated here where libjpeg scales it up, so those
// files are held to the mean over two by two pixels only.
TEST(JpegDcPicture, IsDjpegsEighthScaleWhateverTheThreads)
{
    struct Case {
        const char* name;
        QStringList cjpeg;
        int tolerance;  // per sample, or -1 for the mean only
    };
    const Case cases[] = {
        {"4:2:0", {}, -1},
        {"4:2:2", {"-sample", "2x1"}, -1},
        {"4:4:4", {"-sample", "1x1"}, 2},
        {"gray", {"-grayscale"}, 1},
        {"optimised tables", {"-optimize", "-sample", "1x1"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg = oracle::cjpeg(photo(), 95, c.cjpeg);
        const QImage expected = oracle::djpeg(jpeg, {"-scale", "1/8"});
        const QImage alone = dcPicture(jpeg, 1);
        ASSERT_FALSE(alone.isNull());
        EXPECT_EQ(alone.size(), expected.size());
        for (int threads : {2, 5, 16})
            EXPECT_CHECK(sameImage(dcPicture(jpeg, threads), alone)) << threads << " threads";
        if (c.tolerance >= 0)
            EXPECT_CHECK(withinTolerance(alone, expected, c.tolerance));
        // Over two by two pixels, libjpeg's scaled chroma averages to its DC.
        const auto halved = [](const QImage& image) {
            return image.scaled(image.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        };
        EXPECT_LT(meanDifference(halved(alone), halved(expected)), 4.0);
    }
}

// What it does not read is left to libjpeg: null, never a wrong picture.
TEST(JpegDcPicture, LeavesOtherFilesToLibjpeg)
{
    const QByteArray plain = oracle::cjpeg(photo(), 90);
    struct Case {
        const char* name;
        QByteArray jpeg;
    };
    const Case cases[] = {
        {"progressive", oracle::cjpeg(photo(), 90, {"-progressive"})},
        {"restart intervals", oracle::cjpeg(photo(), 90, {"-restart", "1"})},
        {"arithmetic coding", oracle::cjpeg(photo(), 90, {"-arithmetic"})},
        {"cut short", plain.left(plain.size() / 2)},
        {"no scan", plain.left(600)},
        {"not a JPEG file", QByteArray("P6\n1 1\n255\nabc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(dcPicture(c.jpeg, 8).isNull());
    }
}
