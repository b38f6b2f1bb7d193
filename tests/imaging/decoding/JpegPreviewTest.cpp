#include "imaging/Bitmap.h"
#include "imaging/plain/FileReading.h"
#include "imaging/decoding/DecoderPool.h"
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

// Big enough for its entropy-coded data to be shared out among several threads.
const QImage& photo()
{
    static const QImage picture = testPicture(1603, 1201, 7);
    return picture;
}

} // namespace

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
