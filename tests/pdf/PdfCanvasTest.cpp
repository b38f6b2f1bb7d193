/*
 * Checks the operators a PDF canvas appends to the page's content stream, the resources it
 * registers along with them and the errors it raises. The fixture starts a document and adds a
 * page, which already writes a font selection, so the expected streams begin with that line. Tests
 * that produce a usable document also pass it to saveChecked, with the JPEG bytes where an image
 * was drawn. The range limits of the text attributes are tested apart from this, on a bare
 * attribute object without a document.
 */
#include "common/Errors.h"
#include "pdf/PdfDoc.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GTestChecks.h"
#include "tests/support/JpegOracles.h"
#include "tests/support/PdfTestDocuments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A one-page document with one image named Img1 registered.
struct CanvasFixture : ::testing::Test {
    TPdfDoc doc;
    // Borrowed from doc, which lives as long as the fixture.
    TPdfCanvas* canvas = nullptr;
    std::string jpeg;

    void SetUp() override
    {
        // The clock is fixed before the document starts, so times taken from it are the same on
        // every run.
        doc.setClock(fixedTime);
        doc.StartDocument();
        doc.AddPage();
        canvas = doc.GetCanvas();
    }
    void addImage()
    {
        // The bytes stay in the fixture because tests hand them to saveChecked after drawing.
        jpeg = oracle::gradientJpeg(16, 8);
        doc.AddImage("Img1", jpegXObject(doc.Xref(), jpeg, 16, 8));
    }
    const std::string& content() { return canvas->Contents()->Data(); }
    TPdfDictionary* resources(const char* kind)
    {
        return canvas->GetPage()->LookupDictionary("Resources")->LookupDictionary(kind);
    }
};

}

TEST_F(CanvasFixture, NewPageSelectsTheDefaultFont)
{
    EXPECT_EQ(content(), "/F0 10 Tf\n");
    // Object numbers follow the order of creation: the default font is 6, so the next object is 7,
    // be it the image in the drawing tests or the second font in the font test.
    EXPECT_EQ(written(*resources("Font")), "<<\r\n/F0 6 0 R\r\n>>");
    EXPECT_EQ(canvas->Attribute().FontSize(), 10.0f);
    EXPECT_EQ(canvas->Attribute().HorizontalScaling(), 100);
    EXPECT_EQ(canvas->Attribute().Font->FontName(), "Arial");
}

TEST_F(CanvasFixture, DrawXObjectWritesOneGroupPerDrawAndOneResource)
{
    addImage();
    // An image fills a unit square in PDF, so the matrix holds width and height as scale and x and
    // y as offset. The q and Q around each draw keep this matrix from also scaling the next one.
    canvas->DrawXObject("Img1", 20.25f, 30, 217.5f, 100);
    canvas->DrawXObject("Img1", 300, 400, 16, 8);
    EXPECT_EQ(content(), "/F0 10 Tf\n"
                         "q\n217.5 0 0 100 20.25 30 cm\n/Img1 Do\nQ\n"
                         "q\n16 0 0 8 300 400 cm\n/Img1 Do\nQ\n");
    EXPECT_EQ(written(*resources("XObject")), "<<\r\n/Img1 7 0 R\r\n>>");
    EXPECT_CHECK(saveChecked(doc, "draw-twice", {jpeg}).check);
}

TEST_F(CanvasFixture, DrawXObjectExClips)
{
    addImage();
    // The last four numbers are the clip rectangle. It is written before cm, so it counts in page
    // units and not in those of the scaled image; n then ends the path without painting it.
    canvas->DrawXObjectEx("Img1", 10, 20, 217, 163, 33, 40, 200, 150);
    EXPECT_EQ(content(), "/F0 10 Tf\nq\n33 40 200 150 re\nW\nn\n217 0 0 163 10 20 cm\n/Img1 Do\nQ\n");
    EXPECT_CHECK(saveChecked(doc, "draw-clipped", {jpeg}).check);
}

TEST_F(CanvasFixture, UnknownXObjectChangesNothing)
{
    // The name must be looked up before anything is written, or a failed draw would leave an
    // unmatched q in the stream.
    EXPECT_CHECK(expectError<EPdfInvalidValue>([&] { canvas->DrawXObject("Img9", 0, 0, 1, 1); },
                                               "DrawXObject --XObject not found: Img9"));
    EXPECT_CHECK(expectError<EPdfInvalidValue>([&] { canvas->DrawXObjectEx("Img9", 0, 0, 1, 1, 0, 0, 1, 1); },
                                               "DrawXObjectEx --XObject not found: Img9"));
    EXPECT_EQ(content(), "/F0 10 Tf\n");
    EXPECT_EQ(resources("XObject")->ElementCount(), 0);
}

TEST_F(CanvasFixture, PageSize)
{
    // Each setter changes its own entry of [0 0 width height], so setting the height first does
    // not disturb the width.
    canvas->SetPageHeight(1123);
    canvas->SetPageWidth(794);
    EXPECT_EQ(written(*canvas->GetPage()->Lookup("MediaBox")), "[0 0 794 1123 ]");
    EXPECT_CHECK(saveChecked(doc, "page-size").check);
    // Without a MediaBox there is no entry to change, and both setters report this with the same
    // text.
    canvas->GetPage()->Delete("MediaBox");
    for (auto setter : {&TPdfCanvas::SetPageWidth, &TPdfCanvas::SetPageHeight})
        EXPECT_CHECK(expectError<EPdfInvalidOperation>([&] { (canvas->*setter)(10); },
                                                       "Can not chenge width of this page.."));
}

TEST(PdfCanvasNoPage, Messages)
{
    TPdfDoc doc;
    // Starting the document without adding a page gives a canvas that has no page yet. The size
    // setters fail with the message of GetPage because they need the page first.
    doc.StartDocument();
    TPdfCanvas* canvas = doc.GetCanvas();
    for (auto call : std::initializer_list<std::function<void()>>{
             [&] { canvas->GetPage(); }, [&] { canvas->SetPageWidth(1); }, [&] { canvas->SetPageHeight(1); }})
        EXPECT_CHECK(expectError<EPdfInvalidOperation>(call, "GetPage --the Page is nil"));
    TPdfCanvas orphan(nullptr);
    EXPECT_CHECK(expectError<EPdfInvalidOperation>([&] { orphan.GetDoc(); }, "ERROR: GetDoc documant is nil."));
}

TEST_F(CanvasFixture, OversizedFontIsWrittenThenRefused)
{
    // The operator reaches the stream before the attribute checks the size, so after the exception
    // the stream says 400 while the attribute still says 10.
    EXPECT_CHECK(expectError<EPdfInvalidValue>([&] { canvas->SelectFont("Arial", 400); },
                                               "SetCharSpace --invalid font size"));
    EXPECT_EQ(content(), "/F0 10 Tf\n/F0 400 Tf\n");
    EXPECT_EQ(canvas->Attribute().FontSize(), 10.0f);

    canvas->SelectFont("Times-Roman", 12.5f);
    EXPECT_EQ(content(), "/F0 10 Tf\n/F0 400 Tf\n/F1 12.5 Tf\n");
    canvas->SelectFont("Times-Roman", 12.5f);  // the same again writes nothing
    // Three selections give two entries, since Arial at 400 used F0 again.
    EXPECT_EQ(written(*resources("Font")), "<<\r\n/F0 6 0 R\r\n/F1 7 0 R\r\n>>");
    EXPECT_CHECK(saveChecked(doc, "fonts").check);
}

namespace {

struct RangeCase {
    const char* label;
    // Wraps a call to one setter, so rows for different setters fit in one table.
    std::function<void(TPdfCanvasAttribute&)> set;
    const char* message;  // nullptr: accepted
};

// GoogleTest finds this by argument type and prints the label when a row fails.
std::ostream& operator<<(std::ostream& out, const RangeCase& c) { return out << c.label; }

class AttributeRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(AttributeRanges, AcceptOrRefuse)
{
    TPdfCanvasAttribute attribute;
    // A refused value must leave the attribute as it was, which the comparisons with this copy
    // check.
    const TPdfCanvasAttribute before = attribute;
    if (!GetParam().message) {
        EXPECT_NO_THROW(GetParam().set(attribute));
        return;
    }
    EXPECT_CHECK(expectError<EPdfInvalidValue>([&] { GetParam().set(attribute); }, GetParam().message));
    EXPECT_EQ(attribute.FontSize(), before.FontSize());
    EXPECT_EQ(attribute.CharSpace(), before.CharSpace());
    EXPECT_EQ(attribute.HorizontalScaling(), before.HorizontalScaling());
}

// Comparisons with NaN are false, so a check that only asks whether a value is below the minimum
// or above the maximum would let it through.
const float kNaN = std::nanf("");

// Rows sit on both sides of a limit where possible: -30 passes and -30.01 fails, scaling 10 passes
// and 9 fails.
INSTANTIATE_TEST_SUITE_P(
    Values, AttributeRanges,
    ::testing::Values(
        RangeCase{"char space -30", [](auto& a) { a.SetCharSpace(-30); }, nullptr},
        RangeCase{"char space -30.01", [](auto& a) { a.SetCharSpace(-30.01f); }, "SetCharSpace --invalid char space"},
        RangeCase{"char space 300.5", [](auto& a) { a.SetCharSpace(300.5f); }, "SetCharSpace --invalid char space"},
        RangeCase{"font size 300", [](auto& a) { a.SetFontSize(300); }, nullptr},
        RangeCase{"font size 300.5", [](auto& a) { a.SetFontSize(300.5f); }, "SetCharSpace --invalid font size"},
        RangeCase{"font size -1", [](auto& a) { a.SetFontSize(-1); }, "SetCharSpace --invalid font size"},
        RangeCase{"font size NaN", [](auto& a) { a.SetFontSize(kNaN); }, "SetCharSpace --invalid font size"},
        RangeCase{"word space 0", [](auto& a) { a.SetWordSpace(0); }, nullptr},
        RangeCase{"word space -0.5", [](auto& a) { a.SetWordSpace(-0.5f); }, "SetWordSpace --invalid word space"},
        RangeCase{"word space NaN", [](auto& a) { a.SetWordSpace(kNaN); }, "SetWordSpace --invalid word space"},
        RangeCase{"scaling 10", [](auto& a) { a.SetHorizontalScaling(10); }, nullptr},
        RangeCase{"scaling 9", [](auto& a) { a.SetHorizontalScaling(9); }, "SetHorizontalScaling --invalid font size"},
        RangeCase{"scaling 301", [](auto& a) { a.SetHorizontalScaling(301); },
                  "SetHorizontalScaling --invalid font size"},
        RangeCase{"leading 300", [](auto& a) { a.SetLeading(300); }, nullptr},
        RangeCase{"leading -1", [](auto& a) { a.SetLeading(-1); }, "SetLeading --invalid font size"},
        RangeCase{"leading NaN", [](auto& a) { a.SetLeading(kNaN); }, "SetLeading --invalid font size"}),
    [](const ::testing::TestParamInfo<RangeCase>& info) {
        // Test names may hold only letters, digits and underscores, so "font size -1" becomes
        // font_size__1. Labels must still differ after this, because duplicate names are refused.
        std::string name;
        for (const char* c = info.param.label; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}
