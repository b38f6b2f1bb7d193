// The export page without its window: the page, grid panel and slot layout,
// which slots a fill gives the result picture, and one written file checked
// with qpdf and pdfimages.
#include "imaging/Bitmap.h"
#include "imaging/JpegImage.h"
#include "imaging/Rendering.h"
#include "pdf/report/ExportPage.h"
#include "tests/support/GTestChecks.h"
#include "tests/support/PdfChecks.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <vector>

namespace {

// The result picture as Convertir leaves it: a JPEG picture of rendered
// pixels, not encoded yet.
Picture convertedPicture(int width, int height, int shade)
{
    QImage raster(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            raster.setPixelColor(x, y, QColor((x * 5 + shade) % 256, (y * 3) % 256, (x ^ y) % 256));
    Picture source;
    source.setGraphic(std::make_unique<Bitmap>(raster));
    const TJPEGImage jpeg = jpegOnWhite(source, 80);
    Picture result;
    result.assignGraphic(&jpeg);
    return result;
}

const TJPEGImage* slotJpeg(const ExportPage& page, int slot)
{
    return dynamic_cast<const TJPEGImage*>(page.PRJpegImage(slot)->Picture().graphic());
}

}  // namespace

TEST(ExportPageTest, PageGridAndSlotsHaveTheExportLayout)
{
    const ExportPage page;
    EXPECT_EQ(page.PRPage1.boundsRect(), (Rect{727, 291, 727 + 794, 291 + 1123}));
    for (int margin : {page.PRPage1.MarginTop(), page.PRPage1.MarginLeft(), page.PRPage1.MarginRight(),
                       page.PRPage1.MarginBottom()})
        EXPECT_EQ(margin, 32);
    EXPECT_EQ(page.PRGridPanel1.Parent(), &page.PRPage1);
    EXPECT_EQ(page.PRGridPanel1.boundsRect(), (Rect{33, 33, 761, 1090}));
    EXPECT_EQ(page.PRGridPanel1.ColCount(), 1);
    EXPECT_EQ(page.PRGridPanel1.RowCount(), 1);

    // Left and top of each slot in the grid panel, slot 1 first.
    const int expected[12][2] = {
        {20, 48}, {255, 48}, {490, 48}, {20, 288}, {255, 288}, {490, 288},
        {20, 528}, {255, 528}, {490, 528}, {20, 768}, {255, 768}, {490, 768},
    };
    for (int slot = 1; slot <= ExportPage::kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        const TPRJpegImage* item = page.PRJpegImage(slot);
        EXPECT_EQ(item->Name(), "PRJpegImage" + std::to_string(slot));
        EXPECT_EQ(item->Parent(), page.PRGridPanel1.childPanel());
        EXPECT_EQ(item->boundsRect(), (Rect{expected[slot - 1][0], expected[slot - 1][1],
                                            expected[slot - 1][0] + 217, expected[slot - 1][1] + 217}));
        EXPECT_FALSE(item->SharedImage());
        EXPECT_TRUE(item->Stretch());
        EXPECT_TRUE(item->Printable());
        EXPECT_FALSE(item->Picture().hasGraphic());
    }

    EXPECT_EQ(page.PReport1.FileName(), "default.pdf");
    EXPECT_DOUBLE_EQ(page.PReport1.CreationDate(), 40062.9296554977);
    EXPECT_FALSE(page.PReport1.UseOutlines());
    EXPECT_TRUE(page.PReport1.ViewerPreference().empty());
    EXPECT_EQ(page.PReport1.PageLayout(), TPdfPageLayout::plSinglePage);
    EXPECT_EQ(page.PReport1.PageMode(), TPdfPageMode::pmUseNone);
    EXPECT_FALSE(page.PReport1.hasDocument());
}

class ExportPageFillTest : public ::testing::TestWithParam<int> {};

// A fill rewrites all twelve slots: an earlier fill of every slot with
// another picture leaves nothing behind.
TEST_P(ExportPageFillTest, FirstCountSlotsShareTheResultsCodedData)
{
    const int count = GetParam();
    ExportPage page;
    page.fillSlots(convertedPicture(40, 30, 0), 12);
    const Picture result = convertedPicture(64, 48, 90);
    page.fillSlots(result, count);

    const auto* original = static_cast<const TJPEGImage*>(result.graphic());
    for (int slot = 1; slot <= ExportPage::kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        const TJPEGImage* copy = slotJpeg(page, slot);
        if (slot > count) {
            EXPECT_FALSE(page.PRJpegImage(slot)->Picture().hasGraphic());
            continue;
        }
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, original);
        EXPECT_EQ(copy->data(), original->data());
        EXPECT_EQ(copy->compressionQuality(), 80);
        EXPECT_FALSE(copy->grayscale());
        EXPECT_EQ(copy->width(), 64);
        EXPECT_EQ(copy->height(), 48);
    }
    // Filling encodes nothing.
    EXPECT_TRUE(original->data()->bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(Counts, ExportPageFillTest, ::testing::Values(0, 5, 12));

TEST(ExportPageTest, WrittenFileHoldsOneImagePerFilledSlotAtItsBox)
{
    TempFolder folder;
    ExportPage page;
    Picture result = convertedPicture(217, 217, 40);
    page.fillSlots(result, 5);
    const std::string path = folder.file("export.pdf");
    page.write(path);
    EXPECT_EQ(page.PReport1.FileName(), path);
    EXPECT_FALSE(page.PReport1.hasDocument());

    // Slots 1 to 5, row by row, each filling its 217 x 217 box.
    const std::string bytes = readFile(path);
    EXPECT_NE(bytes.find("/MediaBox [0 0 794 1123 ]"), std::string::npos);
    const std::regex draw("q\n217 0 0 217 (\\d+) (\\d+) cm\n/PRJpegImage(\\d+) Do\nQ\n");
    const int expected[5][3] = {{53, 825, 1}, {288, 825, 2}, {523, 825, 3}, {53, 585, 4}, {288, 585, 5}};
    int drawn = 0;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), draw); it != std::sregex_iterator(); ++it) {
        ASSERT_LT(drawn, 5);
        EXPECT_EQ(std::stoi((*it)[1]), expected[drawn][0]);
        EXPECT_EQ(std::stoi((*it)[2]), expected[drawn][1]);
        // The item's name and a random number up to 65534.
        const std::string suffix = (*it)[3];
        const std::string slot = std::to_string(expected[drawn][2]);
        EXPECT_EQ(suffix.substr(0, slot.size()), slot);
        ++drawn;
    }
    EXPECT_EQ(drawn, 5);

    const std::vector<std::string> list = pdfImageList(path);
    ASSERT_EQ(list.size(), 5u);
    for (const std::string& row : list) {
        std::istringstream fields(row);
        std::string pageNumber, number, type, width, height, colour, components, bits, encoding;
        fields >> pageNumber >> number >> type >> width >> height >> colour >> components >> bits >> encoding;
        EXPECT_EQ(type + " " + width + "x" + height + " " + colour + " " + encoding, "image 217x217 rgb jpeg") << row;
    }

    // Every copy embeds the bytes encoded once into the shared coded data.
    const auto& coded = static_cast<const TJPEGImage*>(result.graphic())->data()->bytes;
    ASSERT_FALSE(coded.empty());
    // qpdf --check passes, pdftoppm renders quietly, and pdfimages -j gives back
    // those bytes for every copy.
    const std::string jpeg(coded.begin(), coded.end());
    EXPECT_CHECK(checkPdfFile(path, std::vector<std::string>(5, jpeg)));
}
