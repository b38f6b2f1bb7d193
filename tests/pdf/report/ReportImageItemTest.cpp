// Image items: where they draw on the page, the names of their image
// objects (shared and not shared), the picture setters and what is skipped.
#include "common/Errors.h"
#include "imaging/JpegImage.h"
#include "pdf/PdfDoc.h"
#include "pdf/report/PReport.h"
#include "pdf/report/PRJpegImage.h"
#include "pdf/report/PRPanels.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GTestChecks.h"
#include "tests/support/PdfChecks.h"
#include "tests/support/PdfTestDocuments.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

// Builds a one-colour raster and encodes it as a JPEG, because TPRJpegImage accepts no other
// graphic kind. The tests here vary just the size and leave the quality at its default, since the
// drawn rectangle depends on width and height and not on the pixels.
Picture jpegPicture(int width, int height, int quality = 80)
{
    QImage raster(width, height, QImage::Format_RGB888);
    raster.fill(QColor(200, 120, 40));
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->assignRaster(raster);
    jpeg->setCompressionQuality(quality);
    Picture picture;
    picture.setGraphic(std::move(jpeg));
    return picture;
}

// Random numbers given in advance, one per draw.
void queueNumbers(TPRImage& item, std::deque<int> numbers)
{
    // The lambda owns the queue and is mutable because popping changes it. The last number is
    // never removed, so {4711, 0} gives 4711, 0, 0 and so on, and {0} gives 0 at every draw. The
    // queue must hold at least one number, as front() is read before the size is tested. The bound
    // passed in is ignored.
    item.random().setSource([numbers = std::move(numbers)](int) mutable {
        const int n = numbers.front();
        if (numbers.size() > 1)
            numbers.pop_front();
        return n;
    });
}

// The export window's page: 794 x 1123, margins 32, a grid panel filling it.
class ImageItemTest : public ::testing::Test {
protected:
    ImageItemTest()
    {
        // A fixed clock keeps the document from depending on when the test runs.
        report.setClock(fixedTime);
        report.setFileName(folder.file("items.pdf"));
        // The page's own position, 727 and 291, does not show up in the output; just its size
        // does. An item at left 20 is drawn at x 53, which is the margin of 32, one pixel of frame
        // and the 20.
        page.setBounds(727, 291, 794, 1123);
        grid.setParent(&page);
        grid.setAlign(Alignment::alClient);
    }

    template <class Item>
    Item& addItem(const std::string& name, int left, int top)
    {
        // The coordinates count from the grid's inner panel, whose single cell starts at the
        // grid's corner (33, 33) on the page. The box is always 217 x 217, so the expected numbers
        // in the tests vary with position and picture size alone.
        auto item = std::make_unique<Item>(name);
        item->setParent(&grid);
        item->setBounds(left, top, 217, 217);
        // The reference is taken before the move, which leaves the local pointer empty. It stays
        // valid when the vector grows, because the vector moves pointers and not the items they
        // point to.
        Item& ref = *item;
        items.push_back(std::move(item));
        return ref;
    }

    // The page's content after printing it once.
    std::string printedContent()
    {
        // BeginDoc has to come before Print. The document is left open, so a test can still look
        // up image objects in it or print a second page afterwards.
        report.BeginDoc();
        report.Print(&page);
        return report.Doc()->GetCanvas()->Contents()->Data();
    }

    // Members are destroyed from the last to the first. The items go before the grid and page they
    // hang on, and the report goes before the folder that holds its file.
    TempFolder folder;
    TPReport report;
    TPRPage page{"PRPage1"};
    TPRGridPanel grid{"PRGridPanel1"};
    std::vector<std::unique_ptr<TPRImage>> items;
};

}  // namespace

// ---- Where a JPEG item draws ------------------------------------------------

struct PlacementCase {
    // Becomes part of the test name, so it may hold just letters, digits and underscores.
    const char* name;
    // Size of the picture in pixels, before it is fitted into the 217 x 217 box.
    int pw, ph;
    int left, top;  // the item in the grid panel
    // What is expected between the opening q and the Do operator: here a single cm line giving
    // width, height and the lower left corner, with y counted up from the bottom of the page.
    const char* operators;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class JpegPlacementTest : public ImageItemTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(JpegPlacementTest, FittedAndFlipped)
{
    const PlacementCase& c = GetParam();
    auto& item = addItem<TPRJpegImage>("PRJpegImage1", c.left, c.top);
    item.setSharedImage(true);
    Picture picture = jpegPicture(c.pw, c.ph);
    item.setPicture(&picture);
    // The whole content is compared, so an unexpected clip rectangle or a second drawing would
    // fail too. The name after the slash is the plain item name because the item is shared.
    EXPECT_EQ(printedContent(), std::string("/F0 10 Tf\nq\n") + c.operators + "/PRJpegImage1 Do\nQ\n");
}

// For 1600 x 1200 the width is cut to 217 and the height to 163 (162.75 rounded). The 54 spare
// pixels are halved, so the picture starts 27 below the box top: 33 + 48 + 27 = 108, its bottom is
// at 271, and 1123 - 271 gives y 852. The 200 x 100 picture keeps its size and is just centred: 17
// spare pixels give an offset of 8, so x is 53 + 8 = 61.
INSTANTIATE_TEST_SUITE_P(Slot, JpegPlacementTest,
    ::testing::Values(
        PlacementCase{"landscape_slot1", 1600, 1200, 20, 48, "217 0 0 163 53 852 cm\n"},
        PlacementCase{"portrait_slot1", 1200, 1600, 20, 48, "163 0 0 217 80 825 cm\n"},
        PlacementCase{"small_slot1", 200, 100, 20, 48, "200 0 0 100 61 884 cm\n"},
        PlacementCase{"fills_slot1", 217, 217, 20, 48, "217 0 0 217 53 825 cm\n"},
        PlacementCase{"fills_slot12", 217, 217, 490, 768, "217 0 0 217 523 105 cm\n"},
        PlacementCase{"fills_slot5", 217, 217, 255, 288, "217 0 0 217 288 585 cm\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without stretching, the picture keeps its 300 x 250 pixels and hangs from the top left corner of
// the box instead of being centred. The box top is at 81, so y is 1123 - 81 - 250 = 792, below the
// box bottom at 825. The clip rectangle cuts off what sticks out.
TEST_F(ImageItemTest, UnstretchedJpegIsClippedToTheBox)
{
    auto& item = addItem<TPRJpegImage>("PRJpegImage1", 20, 48);
    item.setStretch(false);
    Picture picture = jpegPicture(300, 250);
    item.setPicture(&picture);
    EXPECT_EQ(printedContent(),
              "/F0 10 Tf\nq\n53 825 217 217 re\nW\nn\n300 0 0 250 53 792 cm\n/PRJpegImage1 Do\nQ\n");
}

TEST_F(ImageItemTest, JpegClientRectIsTheFittedPicture)
{
    auto& item = addItem<TPRJpegImage>("PRJpegImage1", 20, 48);
    // With no picture the client rectangle is the full box, so code asking for it needs no special
    // case.
    EXPECT_EQ(item.clientRect(), (Rect{0, 0, 217, 217}));
    Picture picture = jpegPicture(1600, 1200);
    item.setPicture(&picture);
    // The same 27 pixel offset as in the landscape placement case: 27 + 163 = 190.
    EXPECT_EQ(item.clientRect(), (Rect{0, 27, 217, 190}));
}

// ---- Names of the image objects ---------------------------------------------

TEST_F(ImageItemTest, SharedItemMakesOneObjectPerDocument)
{
    auto& item = addItem<TPRJpegImage>("PRJpegImage1", 20, 48);
    Picture picture = jpegPicture(50, 40);
    item.setPicture(&picture);
    report.BeginDoc();
    report.Print(&page);
    TPdfStream* first = report.Doc()->FindXObject("PRJpegImage1");
    // Stops the test on a missing object; otherwise the later comparison could pass with two null
    // pointers.
    ASSERT_NE(first, nullptr);
    // A new picture does not reach the object already in the document; only
    // the drawn rectangle follows the new picture's size.
    Picture other = jpegPicture(60, 60);
    item.setPicture(&other);
    report.Print(&page);
    EXPECT_EQ(report.Doc()->FindXObject("PRJpegImage1"), first);
    EXPECT_EQ(report.Doc()->GetCanvas()->Contents()->Data(),
              "/F0 10 Tf\nq\n60 0 0 60 131 904 cm\n/PRJpegImage1 Do\nQ\n");
    // The image list is read from the file, so the document is ended first.
    report.EndDoc();
    EXPECT_EQ(pdfImageList(report.FileName()).size(), 2u);  // the same object drawn on both pages
}

TEST_F(ImageItemTest, NonSharedItemTakesANewNameAtEveryPrint)
{
    auto& item = addItem<TPRJpegImage>("PRJpegImage7", 20, 48);
    item.setSharedImage(false);
    // The item name and the drawn number are simply joined, so the two prints give "PRJpegImage7"
    // + "4711" and "PRJpegImage7" + "0". The bare item name is never used for an item that is not
    // shared.
    queueNumbers(item, {4711, 0});
    Picture picture = jpegPicture(50, 40);
    item.setPicture(&picture);
    report.BeginDoc();
    report.Print(&page);
    report.Print(&page);
    EXPECT_NE(report.Doc()->FindXObject("PRJpegImage74711"), nullptr);
    EXPECT_NE(report.Doc()->FindXObject("PRJpegImage70"), nullptr);
    EXPECT_EQ(report.Doc()->FindXObject("PRJpegImage7"), nullptr);
}

TEST_F(ImageItemTest, CollidingCandidatesMoveOn)
{
    auto& one = addItem<TPRJpegImage>("PRJpegImage1", 20, 48);
    auto& twelve = addItem<TPRJpegImage>("PRJpegImage12", 490, 768);
    Picture picture = jpegPicture(217, 217);
    for (TPRImage* item : {static_cast<TPRImage*>(&one), static_cast<TPRImage*>(&twelve)}) {
        item->setSharedImage(false);
        item->setPicture(&picture);
    }
    // The first item takes "PRJpegImage1" + "23". The second one's "PRJpegImage12" + "3" spells
    // the same name, so its draw of 3 is refused twice, and 9 leads to the free name
    // "PRJpegImage129".
    queueNumbers(one, {23});
    queueNumbers(twelve, {3, 3, 9});
    const std::string content = printedContent();
    EXPECT_NE(content.find("/PRJpegImage123 Do"), std::string::npos);
    EXPECT_NE(content.find("/PRJpegImage129 Do"), std::string::npos);
}

TEST_F(ImageItemTest, SharedItemDrawsAnObjectOfItsNameMadeByAnother)
{
    // "PRJpegImage12" + "3" and "PRJpegImage123" meet in one document.
    auto& numbered = addItem<TPRJpegImage>("PRJpegImage12", 20, 48);
    numbered.setSharedImage(false);
    queueNumbers(numbered, {3});
    auto& shared = addItem<TPRJpegImage>("PRJpegImage123", 255, 48);
    Picture small = jpegPicture(20, 20);
    numbered.setPicture(&small);
    Picture large = jpegPicture(217, 217);
    shared.setPicture(&large);
    const std::string content = printedContent();
    EXPECT_EQ(content, "/F0 10 Tf\nq\n20 0 0 20 151 924 cm\n/PRJpegImage123 Do\nQ\n"
                       "q\n217 0 0 217 288 825 cm\n/PRJpegImage123 Do\nQ\n");
    // The width of 20 proves that the object holds the first item's picture, although the second
    // drawing places it in a 217 x 217 rectangle worked out from the shared item's own picture.
    EXPECT_EQ(report.Doc()->FindXObject("PRJpegImage123")->Attributes().LookupNumber("Width")->Value(), 20);
}

TEST_F(ImageItemTest, EveryCandidateTakenFails)
{
    auto& first = addItem<TPRJpegImage>("A", 20, 48);
    auto& second = addItem<TPRJpegImage>("A", 255, 48);
    Picture picture = jpegPicture(20, 20);
    for (TPRImage* item : {static_cast<TPRImage*>(&first), static_cast<TPRImage*>(&second)}) {
        item->setSharedImage(false);
        item->setPicture(&picture);
        queueNumbers(*item, {0});
    }
    // Both items are named "A" and draw nothing but 0. The first takes "A0"; the second finds that
    // name taken at each attempt and must end with an error instead of trying forever.
    EXPECT_CHECK(expectError<Exception>([&] { printedContent(); }, "image count over max value.."));
}

TEST(ImageNames, BitmapCandidatesCountUpAndWrap)
{
    ImageNameRandom random;
    random.setSource([](int bound) {
        EXPECT_EQ(bound, 65534);
        return 65533;
    });
    // The two highest names are taken, so the search has to pass 65534 and go on at 0.
    const std::set<std::string> taken{"B65533", "B65534"};
    const auto isTaken = [&](const std::string& name) { return taken.count(name) > 0; };
    EXPECT_EQ(freeBitmapImageName("B", isTaken, random), "B0");
    // A test that calls all names taken checks that the search stops after its round and throws.
    EXPECT_CHECK(expectError<Exception>(
        [&] { freeBitmapImageName("B", [](const std::string&) { return true; }, random); },
        "image count over max value.."));
}

TEST(ImageNames, ClockSeededNumbersStayInRange)
{
    ImageNameRandom random;
    for (int i = 0; i < 1000; ++i) {
        // No source is set here, so the numbers come from the generator itself. The bound is
        // exclusive: 65535 allows 0 to 65534.
        const int n = random.Next(65535);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 65534);
    }
}

// ---- Bitmap items ----------------------------------------------------------

TEST_F(ImageItemTest, StretchedBitmapFillsTheBox)
{
    auto& item = addItem<TPRImage>("PRImage1", 20, 48);
    Picture picture = solidPicture(30, 10, Qt::blue);
    item.setPicture(&picture);
    // A stretched bitmap ignores its proportions: 30 x 10 becomes 217 x 217. A JPEG item would
    // keep the ratio and would not enlarge it.
    EXPECT_EQ(printedContent(), "/F0 10 Tf\nq\n217 0 0 217 53 825 cm\n/PRImage1 Do\nQ\n");
    EXPECT_NE(report.Doc()->FindXObject("PRImage1"), nullptr);
}

TEST_F(ImageItemTest, UnstretchedBitmapIsClipped)
{
    auto& item = addItem<TPRImage>("PRImage1", 20, 48);
    item.setStretch(false);
    item.setSharedImage(false);
    queueNumbers(item, {17});
    Picture picture = solidPicture(30, 10, Qt::blue);
    item.setPicture(&picture);
    // The bitmap hangs from the top left corner of the box, so y is 1123 - 81 - 10 = 1032. The
    // clip is written even though the picture is smaller than the box.
    EXPECT_EQ(printedContent(), "/F0 10 Tf\nq\n53 825 217 217 re\nW\nn\n30 0 0 10 53 1032 cm\n/PRImage117 Do\nQ\n");
}

// ---- What prints nothing ----------------------------------------------------

TEST_F(ImageItemTest, WrongKindsEmptyPicturesAndUnprintableItemsPrintNothing)
{
    auto& jpegWithBitmap = addItem<TPRJpegImage>("PRJpegImage1", 20, 48);
    jpegWithBitmap.Picture() = solidPicture(10, 10, Qt::blue);  // no kind check on direct changes
    auto& bitmapWithJpeg = addItem<TPRImage>("PRImage1", 255, 48);
    bitmapWithJpeg.Picture() = jpegPicture(10, 10);
    auto& empty = addItem<TPRJpegImage>("PRJpegImage2", 490, 48);
    (void)empty;
    auto& hidden = addItem<TPRJpegImage>("PRJpegImage3", 20, 288);
    Picture picture = jpegPicture(10, 10);
    hidden.setPicture(&picture);
    // The panel passes over unprintable items, so printing the page does not reach this item's own
    // check. The direct Print call at the end does.
    hidden.setPrintable(false);

    // The font line belongs to the page and stays even when no item draws.
    EXPECT_EQ(printedContent(), "/F0 10 Tf\n");
    // Called directly, an unprintable JPEG item still prints nothing.
    hidden.Print(report.Canvas(), {0, 0, 217, 217});
    EXPECT_EQ(report.Doc()->GetCanvas()->Contents()->Data(), "/F0 10 Tf\n");
}

// ---- Picture setters -------------------------------------------------------

TEST(PictureSetters, KindChecksWithTheirMessages)
{
    TPRJpegImage jpegItem("PRJpegImage1");
    Picture jpeg = jpegPicture(10, 10);
    jpegItem.setPicture(&jpeg);
    Picture bitmap = solidPicture(5, 5, Qt::blue);
    const std::string french = "Seules les images jpeg sont autorisées !     ";
    EXPECT_CHECK(expectError<Exception>([&] { jpegItem.setPicture(&bitmap); }, french));
    // Counted in UTF-16 units, where the accented letter is one, while it takes two bytes in the
    // std::string. The five trailing spaces belong to the message and count towards the 45.
    EXPECT_EQ(QString::fromStdString(french).size(), 45);
    // The refused bitmap leaves the earlier JPEG in place, so the check runs before anything is
    // replaced.
    EXPECT_EQ(jpegItem.Picture().graphic()->kind(), GraphicKind::Jpeg);

    TPRImage bitmapItem("PRImage1");
    bitmapItem.setPicture(&bitmap);
    EXPECT_CHECK(expectError<Exception>([&] { bitmapItem.setPicture(&jpeg); }, "only bitmap image is allowed."));
    EXPECT_EQ(bitmapItem.Picture().graphic()->kind(), GraphicKind::Bitmap);

    // Nothing, or an empty picture, empties the item.
    Picture nothing;
    jpegItem.setPicture(&nothing);
    EXPECT_FALSE(jpegItem.Picture().hasGraphic());
    bitmapItem.setPicture(nullptr);
    EXPECT_FALSE(bitmapItem.Picture().hasGraphic());
}

TEST(PictureSetters, DefaultsOfAnImageItem)
{
    TPRJpegImage item;
    // Several tests above rely on these defaults and set just what differs, such as a shared name
    // or a stretched picture.
    EXPECT_TRUE(item.SharedImage());
    EXPECT_TRUE(item.Stretch());
    EXPECT_TRUE(item.Printable());
    EXPECT_FALSE(item.Picture().hasGraphic());
}
