#include "imaging/Bitmap.h"
#include "imaging/FileReading.h"
#include "imaging/decoding/DecoderPool.h"
#include "imaging/decoding/JpegDcPicture.h"
#include "imaging/readers/OpenedPicture.h"
#include "tests/support/GTestChecks.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/JpegOracles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <QFile>

#include <poll.h>
#include <signal.h>

namespace {

QImage dcPicture(const QByteArray& jpeg, int threads)
{
    return decodeJpegDcPicture(reinterpret_cast<const std::uint8_t*>(jpeg.constData()), std::size_t(jpeg.size()),
                               threads);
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

// Through a worker: the preview comes first, at the smallest scale that
// covers the box, and the whole picture after it has Ouvrir's very pixels.
TEST(JpegPreview, ComesBeforeTheWholePictureWhichIsUnchanged)
{
    const TempFolder folder;
    const std::string path = folder.file("photo.jpg");
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(oracle::cjpeg(photo(), 92));
    }
    struct Case {
        int boxWidth, boxHeight;
        QSize preview;  // null for none
    };
    const Case cases[] = {
        {150, 100, QSize(201, 151)},  // 1/8
        {201, 151, QSize(201, 151)},
        {202, 151, QSize(401, 301)},  // 1/4
        {700, 500, QSize(802, 601)},  // 1/2
        {900, 500, QSize()},          // the whole picture is the smallest that covers it
        {0, 0, QSize()},
    };
    const std::unique_ptr<Graphic> expected = readAsOpened(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.boxWidth) + " x " + std::to_string(c.boxHeight));
        const std::unique_ptr<DecodeTicket> ticket =
            DecoderPool::shared().start(RegularFile::open(path), "jpg", DecodeMode::Opened, c.boxWidth, c.boxHeight);
        QImage preview;
        while (!ticket->advance()) {
            if (preview.isNull())
                preview = ticket->takePreview();
            pollfd waiting{ticket->descriptor(), POLLIN, 0};
            ::poll(&waiting, 1, -1);
        }
        if (preview.isNull())
            preview = ticket->takePreview();
        EXPECT_EQ(preview.isNull() ? QSize() : preview.size(), c.preview);
        const std::unique_ptr<Graphic> whole = ticket->take();
        ASSERT_EQ(whole->kind(), GraphicKind::Bitmap);
        EXPECT_CHECK(sameImage(whole->toImage(), expected->toImage()));
    }
}

// The worker started for JPEG files only reads the next JPEG files, one
// after the other; a picture of another kind goes to a worker of every kind.
TEST(JpegOnlyWorker, ReadsTheJpegFilesAndNoOther)
{
    const TempFolder folder;
    const std::string path = folder.file("photo.jpg");
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(oracle::cjpeg(testPicture(300, 200, 3), 90));
    }
    const std::string png = folder.file("photo.png");
    ASSERT_TRUE(testPicture(30, 20, 3).save(QString::fromStdString(png)));
    DecoderPool pool(decoderProgramPath(), 0);
    pool.prestartJpegOnly();
    const std::vector<pid_t> started = pool.idleProcesses();
    ASSERT_EQ(started.size(), 1u);
    for (int time = 0; time < 2; ++time) {
        const std::unique_ptr<DecodeTicket> ticket = pool.start(RegularFile::open(path), "jpg", DecodeMode::Opened);
        EXPECT_EQ(ticket->workerProcess(), started[0]);
        EXPECT_CHECK(sameImage(ticket->take()->toImage(), readAsOpened(path)->toImage()));
    }
    const std::unique_ptr<DecodeTicket> other = pool.start(RegularFile::open(png), "png", DecodeMode::Opened);
    EXPECT_NE(other->workerProcess(), started[0]);
    EXPECT_EQ(other->take()->width(), 30);
    EXPECT_EQ(pool.idleProcesses().size(), 2u);
}
