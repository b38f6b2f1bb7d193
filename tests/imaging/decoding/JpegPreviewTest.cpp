#include "imaging/Bitmap.h"
#include "imaging/ColourTables.h"
#include "imaging/JpegImage.h"
#include "imaging/plain/FileReading.h"
#include "imaging/decoding/DecoderPool.h"
#include "imaging/readers/OpenedPicture.h"
#include "imaging/readers/PictureReaders.h"
#include "tests/support/GTestChecks.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/JpegFileKinds.h"
#include "tests/support/JpegOracles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstring>

#include <filesystem>
#include <poll.h>
#include <signal.h>

namespace {

// Big enough for its entropy-coded data to be shared out among several threads.
const QImage& photo()
{
    static const QImage picture = testPicture(1603, 1201, 7);
    return picture;
}

// The raster a pool's worker gives of a file as opened, and that worker's program.
QImage openedThrough(DecoderPool& pool, const std::string& path, std::string& program)
{
    const std::unique_ptr<DecodeTicket> ticket = pool.start(RegularFile::open(path), "jpg", DecodeMode::Opened);
    program = std::filesystem::read_symlink("/proc/" + std::to_string(ticket->workerProcess()) + "/exe").string();
    const std::unique_ptr<Graphic> opened = ticket->take();
    return opened->kind() == GraphicKind::Bitmap ? static_cast<const Bitmap&>(*opened).image() : QImage();
}

// One format, size and colour table, and the same bytes in every row.
testing::AssertionResult sameRaster(const QImage& actual, const QImage& expected)
{
    if (actual.format() != expected.format() || actual.size() != expected.size())
        return testing::AssertionFailure() << "format " << actual.format() << " of " << actual.width() << " x "
                                           << actual.height() << ", not " << expected.format() << " of "
                                           << expected.width() << " x " << expected.height();
    if (actual.colorTable() != expected.colorTable())
        return testing::AssertionFailure() << "another colour table (" << actual.colorTable().size() << " entries, not "
                                           << expected.colorTable().size() << ")";
    const std::size_t rowBytes = std::size_t(actual.width()) * std::size_t(actual.depth()) / 8;
    for (int y = 0; y < actual.height(); ++y)
        if (std::memcmp(actual.constScanLine(y), expected.constScanLine(y), rowBytes) != 0)
            return testing::AssertionFailure() << "row " << y << " differs";
    return testing::AssertionSuccess();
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

// The shared pool sends JPEG files to the worker for JPEG files only, which
// gives of every kind of JPEG file what the worker of every kind gives and
// what reading in this process gives: as opened, the same raster; as a
// picture, the same coded bytes and facts.
TEST(JpegOnlyWorker, GivesWhatReadingInProcessGives)
{
    const TempFolder folder;
    const std::string jpegWorker = std::filesystem::canonical(jpegDecoderProgramPath()).string();
    const std::string everyKindWorker = std::filesystem::canonical(decoderProgramPath()).string();
    // Without a worker for JPEG files only waiting, a JPEG file goes to the one of every kind.
    DecoderPool everyKind(decoderProgramPath(), 0);
    everyKind.prestart(1);
    for (const JpegFileKind& kind : jpegFileKinds()) {
        SCOPED_TRACE(kind.name.toStdString());
        const std::string path = folder.file(QString(kind.name).replace(' ', '-').toStdString() + ".jpg");
        writeFile(path, kind.bytes.toStdString());

        std::string program;
        const QImage opened = openedThrough(DecoderPool::shared(), path, program);
        EXPECT_EQ(program, jpegWorker);
        const QImage openedByEveryKind = openedThrough(everyKind, path, program);
        EXPECT_EQ(program, everyKindWorker);
        EXPECT_TRUE(sameRaster(opened, openedByEveryKind));
        const std::unique_ptr<Graphic> inProcess = readAsOpened(path);
        ASSERT_EQ(inProcess->kind(), GraphicKind::Bitmap);
        // The pool completes the colour table of every worker's indexed raster.
        EXPECT_TRUE(sameRaster(opened, withCompleteColourTable(static_cast<const Bitmap&>(*inProcess).image())));

        const std::unique_ptr<Graphic> coded =
            DecoderPool::shared().decode(RegularFile::open(path), "jpg", DecodeMode::Picture);
        const std::unique_ptr<Graphic> expectedCoded = readPictureFile(path);
        ASSERT_EQ(coded->kind(), GraphicKind::Jpeg);
        ASSERT_EQ(expectedCoded->kind(), GraphicKind::Jpeg);
        const auto& jpeg = static_cast<const TJPEGImage&>(*coded);
        const auto& expectedJpeg = static_cast<const TJPEGImage&>(*expectedCoded);
        ASSERT_TRUE(jpeg.data() && expectedJpeg.data());
        EXPECT_TRUE(jpeg.data()->bytes == expectedJpeg.data()->bytes);
        EXPECT_EQ(QSize(jpeg.width(), jpeg.height()), QSize(expectedJpeg.width(), expectedJpeg.height()));
        EXPECT_EQ(QSize(jpeg.width(), jpeg.height()), opened.size());  // upright, as opened
        EXPECT_EQ(jpeg.grayscale(), expectedJpeg.grayscale());
        EXPECT_EQ(jpeg.data()->components, expectedJpeg.data()->components);
        EXPECT_EQ(jpeg.data()->invertedCmyk, expectedJpeg.data()->invertedCmyk);
        EXPECT_EQ(jpeg.progressiveEncoding(), expectedJpeg.progressiveEncoding());
        // The kinds are what they say.
        EXPECT_EQ(jpeg.data()->components, kind.name == "cmyk" ? 4 : kind.name.startsWith("grey") ? 1 : 3);
        EXPECT_EQ(jpeg.progressiveEncoding(), kind.name == "progressive");
        EXPECT_EQ(opened.format(), kind.name.startsWith("grey") ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    }
}
