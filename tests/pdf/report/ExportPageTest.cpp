// The export's page written into a PDF file: twelve copies of one JPEG
// picture, streamed onto a temporary file that replaces the old one whole.
#include "common/Errors.h"
#include "imaging/JpegImage.h"
#include "pdf/PdfDoc.h"
#include "pdf/report/ExportPage.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int run(const std::string& command)
{
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Noise, so that the coded data is larger than any write buffer.
QImage noise(int width, int height)
{
    std::mt19937 random(7);
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width * 3; ++x)
            row[x] = uchar(random());
    }
    return image;
}

class ExportPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("corvelune-export-page-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        target_ = folder_ / "photo.pdf";
        picture_.assignRaster(noise(400, 300));
        picture_.setCompressionQuality(80);
        page_.PReport1.setClock([] { return PdfDateTime{2024, 1, 31, 12, 0, 0}; });
        page_.PReport1.setFileName(target_.string());
        page_.fillSlots(&picture_, ExportPage::kSlotCount);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::size_t entries() const { return std::distance(fs::directory_iterator(folder_), fs::directory_iterator()); }
    std::string coded() const
    {
        const std::vector<std::uint8_t>& bytes = picture_.data()->bytes;
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }

    fs::path folder_;
    fs::path target_;
    TJPEGImage picture_;
    ExportPage page_;
};

TEST_F(ExportPageTest, TwelveImagesWriteTheOneCodedDataOfThePicture)
{
    page_.PReport1.BeginDoc();
    page_.PReport1.Print(&page_.PRPage1);

    // Every image object writes the picture's own bytes, not a copy.
    const std::uint8_t* held = picture_.data()->bytes.data();
    int images = 0;
    TPdfXref* xref = page_.PReport1.Doc()->Xref();
    for (int number = 1; number < xref->EntryCount(); ++number) {
        if (auto* image = dynamic_cast<TPdfImage*>(xref->ObjectAt(number))) {
            ++images;
            EXPECT_TRUE(image->sharesData());
            EXPECT_EQ(static_cast<const void*>(image->bytes().data()), static_cast<const void*>(held));
        }
    }
    EXPECT_EQ(images, 12);
    ASSERT_GT(coded().size(), std::size_t(1) << 16);

    page_.PReport1.EndDoc();
    EXPECT_EQ(run("qpdf --check '" + target_.string() + "'"), 0) << "file not written";
}

TEST_F(ExportPageTest, TheFileHoldsTheBytesOfTheDocumentAndTwelveCopiesOfThePicture)
{
    page_.PReport1.BeginDoc();
    page_.PReport1.Print(&page_.PRPage1);
    PdfMemoryStream memory;
    page_.PReport1.Doc()->SaveToStream(memory);
    page_.PReport1.EndDoc();

    EXPECT_TRUE(readBytes(target_) == memory.bytes());
    EXPECT_EQ(entries(), 1u);
    EXPECT_EQ(run("qpdf --check '" + target_.string() + "'"), 0);
    const fs::path images = folder_ / "images";
    fs::create_directories(images);
    ASSERT_EQ(run("pdfimages -j '" + target_.string() + "' '" + (images / "img").string() + "'"), 0);
    for (int i = 0; i < 12; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "img-%03d.jpg", i);
        EXPECT_TRUE(readBytes(images / name) == coded()) << name;
    }
}

TEST_F(ExportPageTest, AFailedWriteLeavesTheOldFileAndTheDocumentOpen)
{
    std::ofstream(target_, std::ios::binary) << "the user's old PDF";
    page_.PReport1.BeginDoc();
    page_.PReport1.Print(&page_.PRPage1);
    try {
        FileSizeLimit limit(coded().size() * 3);
        page_.PReport1.EndDoc();
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.message(), "Impossible de créer le fichier " + target_.string());
    }
    EXPECT_EQ(readBytes(target_), "the user's old PDF");
    EXPECT_EQ(entries(), 1u);
    ASSERT_TRUE(page_.PReport1.hasDocument());

    // The document can still be written once there is room.
    page_.PReport1.EndDoc();
    EXPECT_FALSE(page_.PReport1.hasDocument());
    EXPECT_EQ(run("qpdf --check '" + target_.string() + "'"), 0);
}

TEST_F(ExportPageTest, ExportToWritesThePageIntoTheFile)
{
    page_.fillSlots(&picture_, 3);
    page_.exportTo(target_.string());
    EXPECT_EQ(page_.PReport1.FileName(), target_.string());
    EXPECT_FALSE(page_.PReport1.hasDocument());
    const std::string file = readBytes(target_);
    std::size_t copies = 0;
    for (std::size_t at = file.find(coded()); at != std::string::npos; at = file.find(coded(), at + 1))
        ++copies;
    EXPECT_EQ(copies, 3u);
}

}  // namespace
