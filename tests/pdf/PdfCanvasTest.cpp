#include "PdfTestSupport.h"

#include "common/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace pdftest;

namespace {

// A one-page document with one image named Img1 registered.
struct CanvasFixture : ::testing::Test {
    TPdfDoc doc;
    TPdfCanvas* canvas = nullptr;
    std::string jpeg;

    void SetUp() override
    {
        doc.setClock(FixedTime);
        doc.StartDocument();
        doc.AddPage();
        canvas = doc.GetCanvas();
    }
    void AddImage()
    {
        jpeg = MakeJpeg(16, 8);
        auto image = std::make_unique<TPdfImage>(doc.Xref());
        image->Data() = jpeg;
        auto& a = image->Attributes();
        a.Put("Type", std::make_unique<TPdfName>("XObject"));
        a.Put("Subtype", std::make_unique<TPdfName>("Image"));
        a.Put("ColorSpace", std::make_unique<TPdfName>("DeviceRGB"));
        a.Put("Width", std::make_unique<TPdfNumber>(16));
        a.Put("Height", std::make_unique<TPdfNumber>(8));
        a.Put("BitsPerComponent", std::make_unique<TPdfNumber>(8));
        a.LookupArray("Filter")->Append(std::make_unique<TPdfName>("DCTDecode"));
        doc.AddImage("Img1", std::move(image));
    }
    const std::string& Content() { return canvas->Contents()->Data(); }
    TPdfDictionary* Resources(const char* kind)
    {
        return canvas->GetPage()->LookupDictionary("Resources")->LookupDictionary(kind);
    }
};

}

TEST_F(CanvasFixture, NewPageSelectsTheDefaultFont)
{
    EXPECT_EQ(Content(), "/F0 10 Tf\n");
    EXPECT_EQ(Written(*Resources("Font")), "<<\r\n/F0 6 0 R\r\n>>");
    EXPECT_EQ(canvas->Attribute().FontSize(), 10.0f);
    EXPECT_EQ(canvas->Attribute().HorizontalScaling(), 100);
    EXPECT_EQ(canvas->Attribute().Font->FontName(), "Arial");
}

TEST_F(CanvasFixture, DrawXObjectWritesOneGroupPerDrawAndOneResource)
{
    AddImage();
    canvas->DrawXObject("Img1", 20.25f, 30, 217.5f, 100);
    canvas->DrawXObject("Img1", 300, 400, 16, 8);
    EXPECT_EQ(Content(), "/F0 10 Tf\n"
                         "q\n217.5 0 0 100 20.25 30 cm\n/Img1 Do\nQ\n"
                         "q\n16 0 0 8 300 400 cm\n/Img1 Do\nQ\n");
    EXPECT_EQ(Written(*Resources("XObject")), "<<\r\n/Img1 7 0 R\r\n>>");
    SaveChecked(doc, "draw-twice", {jpeg});
}

TEST_F(CanvasFixture, DrawXObjectExClips)
{
    AddImage();
    canvas->DrawXObjectEx("Img1", 10, 20, 217, 163, 33, 40, 200, 150);
    EXPECT_EQ(Content(), "/F0 10 Tf\nq\n33 40 200 150 re\nW\nn\n217 0 0 163 10 20 cm\n/Img1 Do\nQ\n");
    SaveChecked(doc, "draw-clipped", {jpeg});
}

TEST_F(CanvasFixture, UnknownXObjectChangesNothing)
{
    const auto expect = [&](std::function<void()> draw, const char* message) {
        try {
            draw();
            ADD_FAILURE() << message;
        } catch (const EPdfInvalidValue& e) {
            EXPECT_STREQ(e.what(), message);
        }
    };
    expect([&] { canvas->DrawXObject("Img9", 0, 0, 1, 1); }, "DrawXObject --XObject not found: Img9");
    expect([&] { canvas->DrawXObjectEx("Img9", 0, 0, 1, 1, 0, 0, 1, 1); },
           "DrawXObjectEx --XObject not found: Img9");
    EXPECT_EQ(Content(), "/F0 10 Tf\n");
    EXPECT_EQ(Resources("XObject")->ElementCount(), 0);
}

TEST_F(CanvasFixture, PageSize)
{
    canvas->SetPageHeight(1123);
    canvas->SetPageWidth(794);
    EXPECT_EQ(Written(*canvas->GetPage()->Lookup("MediaBox")), "[0 0 794 1123 ]");
    SaveChecked(doc, "page-size");
    canvas->GetPage()->Delete("MediaBox");
    for (auto setter : {&TPdfCanvas::SetPageWidth, &TPdfCanvas::SetPageHeight}) {
        try {
            // Not (canvas->*setter)(10): GCC 12 miscompiles that call on a member under -fsanitize=vptr.
            std::invoke(setter, canvas, 10);
            ADD_FAILURE();
        } catch (const EPdfInvalidOperation& e) {
            EXPECT_STREQ(e.what(), "Can not chenge width of this page..");
        }
    }
}

TEST(PdfCanvasNoPage, Messages)
{
    TPdfDoc doc;
    doc.StartDocument();
    TPdfCanvas* canvas = doc.GetCanvas();
    for (auto call : std::initializer_list<std::function<void()>>{
             [&] { canvas->GetPage(); }, [&] { canvas->SetPageWidth(1); }, [&] { canvas->SetPageHeight(1); }}) {
        try {
            call();
            ADD_FAILURE();
        } catch (const EPdfInvalidOperation& e) {
            EXPECT_STREQ(e.what(), "GetPage --the Page is nil");
        }
    }
    TPdfCanvas orphan(nullptr);
    try {
        orphan.GetDoc();
        ADD_FAILURE();
    } catch (const EPdfInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "ERROR: GetDoc documant is nil.");
    }
}

TEST_F(CanvasFixture, OversizedFontIsWrittenThenRefused)
{
    try {
        canvas->SelectFont("Arial", 400);
        FAIL();
    } catch (const EPdfInvalidValue& e) {
        EXPECT_STREQ(e.what(), "SetCharSpace --invalid font size");
    }
    EXPECT_EQ(Content(), "/F0 10 Tf\n/F0 400 Tf\n");
    EXPECT_EQ(canvas->Attribute().FontSize(), 10.0f);

    canvas->SelectFont("Times-Roman", 12.5f);
    EXPECT_EQ(Content(), "/F0 10 Tf\n/F0 400 Tf\n/F1 12.5 Tf\n");
    canvas->SelectFont("Times-Roman", 12.5f);  // the same again writes nothing
    EXPECT_EQ(Written(*Resources("Font")), "<<\r\n/F0 6 0 R\r\n/F1 7 0 R\r\n>>");
    SaveChecked(doc, "fonts");
}

namespace {

struct RangeCase {
    const char* label;
    std::function<void(TPdfCanvasAttribute&)> set;
    const char* message;  // nullptr: accepted
};

std::ostream& operator<<(std::ostream& out, const RangeCase& c) { return out << c.label; }

class AttributeRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(AttributeRanges, AcceptOrRefuse)
{
    TPdfCanvasAttribute attribute;
    const TPdfCanvasAttribute before = attribute;
    if (!GetParam().message) {
        EXPECT_NO_THROW(GetParam().set(attribute));
        return;
    }
    try {
        GetParam().set(attribute);
        FAIL();
    } catch (const EPdfInvalidValue& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
    EXPECT_EQ(attribute.FontSize(), before.FontSize());
    EXPECT_EQ(attribute.CharSpace(), before.CharSpace());
    EXPECT_EQ(attribute.HorizontalScaling(), before.HorizontalScaling());
}

const float kNaN = std::nanf("");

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
        std::string name;
        for (const char* c = info.param.label; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}
