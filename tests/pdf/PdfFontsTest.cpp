/*
 * Checks the fonts a document hands out by name: the dictionary written for them, when GetFont
 * reuses one, and the widths CharWidth reports. FontFixture opens a document with one page, which
 * already brings in Arial as F0; the width tests open their own documents. The name asked for,
 * such as Arial, can differ from the BaseFont written, such as Helvetica. Two parameterised suites
 * run the same checks over a table of twelve fonts and a table of sample characters.
 */
#include "common/Errors.h"
#include "pdf/PdfDoc.h"
#include "pdf/PdfFonts.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GTestChecks.h"
#include "tests/support/PdfTestDocuments.h"

#include <gtest/gtest.h>

namespace {

struct FontFixture : ::testing::Test {
    TPdfDoc doc;
    // Adding the page creates the default font as object 6, and the numbers and the names F0, F1
    // and F2 in the tests rely on that.
    void SetUp() override
    {
        doc.setClock(fixedTime);
        doc.StartDocument();
        doc.AddPage();
    }
};

}

TEST_F(FontFixture, FirstFontIsHelveticaF0)
{
    TPdfFont* arial = doc.GetFont("Arial");
    EXPECT_EQ(arial->Dictionary()->ObjectNumber(), 6);
    EXPECT_EQ(written(*static_cast<TPdfObject*>(arial->Dictionary())), "6 0 R");
    PdfMemoryStream out;
    arial->Dictionary()->WriteValue(out);
    EXPECT_EQ(out.bytes(), "<<\r\n/Type /Font\r\n/Subtype /Type1\r\n/Encoding /WinAnsiEncoding\r\n/FirstChar 32\r\n"
                           "/LastChar 255\r\n/BaseFont /Helvetica\r\n/Name /F0\r\n>>");
    // Widths can be looked up but does not appear in the text above, so it is a hidden entry. It
    // holds 255 - 32 + 1 = 224 values, one per code from FirstChar to LastChar.
    ASSERT_NE(arial->Dictionary()->LookupArray("Widths"), nullptr);
    EXPECT_EQ(arial->Dictionary()->LookupArray("Widths")->Count(), 224);
}

// GetFont returns an earlier font only for the same spelling, while creating a font ignores case.
// "ARIAL" therefore makes a second Helvetica named F2 beside F0.
TEST_F(FontFixture, CacheComparesExactlyRegistryIgnoresCase)
{
    TPdfFont* times = doc.GetFont("Times-Roman");
    EXPECT_EQ(times->Dictionary()->LookupName("BaseFont")->Value(), "Times-Roman");
    EXPECT_EQ(times->Dictionary()->LookupName("Name")->Value(), "F1");
    EXPECT_EQ(doc.GetFont("Times-Roman"), times);

    TPdfFont* upper = doc.GetFont("ARIAL");
    EXPECT_NE(upper, doc.GetFont("Arial"));
    EXPECT_EQ(upper->Dictionary()->LookupName("BaseFont")->Value(), "Helvetica");
    EXPECT_EQ(upper->Dictionary()->LookupName("Name")->Value(), "F2");
    doc.GetCanvas()->SelectFont("ARIAL", 9);
    EXPECT_CHECK(saveChecked(doc, "three-fonts").check);
}

// BaseFont names and class names are not accepted as font names. The message ends with the name
// asked for, so an empty name leaves it ending at the colon.
TEST_F(FontFixture, UnknownNamesFail)
{
    for (const char* name : {"Courier", "Helvetica", "TPdfArial", ""})
        EXPECT_CHECK(expectError<Exception>([&] { doc.GetFont(name); }, std::string("CreateFont --InvalidFontName:") + name));
}

namespace {

struct FontCase {
    const char* name;
    const char* baseFont;
};

class EveryFont : public ::testing::TestWithParam<FontCase> {};

TEST_P(EveryFont, BaseFontAndWidths)
{
    TPdfDoc doc;
    doc.setClock(fixedTime);
    doc.StartDocument();
    doc.AddPage();
    TPdfFont* font = doc.GetFont(GetParam().name);
    EXPECT_EQ(font->Dictionary()->LookupName("BaseFont")->Value(), GetParam().baseFont);
    const auto* type1 = dynamic_cast<TPdfType1Font*>(font);
    ASSERT_NE(type1, nullptr);
    EXPECT_EQ(type1->FirstChar(), 32);
    EXPECT_EQ(type1->LastChar(), 255);
    const bool fixed = std::string(GetParam().baseFont).starts_with("Courier");
    // The order of the branches matters: control codes measure 0 even in Courier, and Courier has
    // 600 at codes such as 160, where the other fonts have 0.
    for (int code = 0; code < 256; ++code) {
        // The count form of the string constructor keeps code 0 as a one-byte string. Codes from
        // 128 up may be negative as char, so the width lookup has to treat the byte as unsigned.
        const int width = font->CharWidth(std::string(1, static_cast<char>(code)), 1);
        if (code < 32)
            EXPECT_EQ(width, 0) << code;
        else if (fixed)
            EXPECT_EQ(width, 600) << code;
        else if (code == 127 || code == 129 || code == 141 || code == 143 || code == 144 || code == 157 ||
                 code == 160 || code == 173)
            EXPECT_EQ(width, 0) << code;
        else
            EXPECT_GT(width, 0) << code;
    }
    doc.GetCanvas()->SelectFont(GetParam().name, 11);
    EXPECT_CHECK(saveChecked(doc, std::string("font-") + GetParam().name).check);
}

// The spellings arial-bold and TIMES-BOLDITALIC also show that case is ignored when a font is
// created.
INSTANTIATE_TEST_SUITE_P(
    Twelve, EveryFont,
    ::testing::Values(FontCase{"FixedWidth", "Courier"}, FontCase{"FixedWidth-Bold", "Courier-Bold"},
                      FontCase{"FixedWidth-Italic", "Courier-Oblique"},
                      FontCase{"FixedWidth-BoldItalic", "Courier-BoldOblique"}, FontCase{"Arial", "Helvetica"},
                      FontCase{"arial-bold", "Helvetica-Bold"}, FontCase{"Arial-Italic", "Helvetica-Oblique"},
                      FontCase{"Arial-BoldItalic", "Helvetica-BoldOblique"}, FontCase{"Times-Roman", "Times-Roman"},
                      FontCase{"Times-Bold", "Times-Bold"}, FontCase{"Times-Italic", "Times-Italic"},
                      FontCase{"TIMES-BOLDITALIC", "Times-BoldItalic"}),
    [](const ::testing::TestParamInfo<FontCase>& info) {
        // gtest allows only letters, digits and underscores here, so Arial-Italic becomes
        // Arial_Italic. The cast is needed because isalnum is undefined for negative values other
        // than EOF.
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// The sample rows of the published metrics.
struct WidthRow {
    int code;
    // Arial-Italic and Arial-BoldItalic have no columns of their own, because they are expected to
    // match the upright widths.
    int helvetica, helveticaBold, timesRoman, timesBold, timesItalic, timesBoldItalic;
};

class WidthRows : public ::testing::TestWithParam<WidthRow> {};

TEST_P(WidthRows, MatchPublishedMetrics)
{
    TPdfDoc doc;
    doc.StartDocument();
    const WidthRow& row = GetParam();
    const std::string text(1, static_cast<char>(row.code));
    const std::pair<const char*, int> expected[] = {
        {"Arial", row.helvetica},          {"Arial-Italic", row.helvetica},
        {"Arial-Bold", row.helveticaBold}, {"Arial-BoldItalic", row.helveticaBold},
        {"Times-Roman", row.timesRoman},   {"Times-Bold", row.timesBold},
        {"Times-Italic", row.timesItalic}, {"Times-BoldItalic", row.timesBoldItalic},
        {"FixedWidth", 600},
    };
    for (const auto& [font, width] : expected)
        EXPECT_EQ(doc.GetFont(font)->CharWidth(text, 1), width) << font << " code " << row.code;
}

// Each row is tried on nine fonts. Row 160 expects 0 in the proportional ones, while FixedWidth
// still expects 600.
INSTANTIATE_TEST_SUITE_P(Samples, WidthRows,
                         ::testing::Values(WidthRow{32, 278, 278, 250, 250, 250, 250},
                                           WidthRow{39, 191, 238, 180, 278, 214, 278},
                                           WidthRow{48, 556, 556, 500, 500, 500, 500},
                                           WidthRow{64, 1015, 975, 921, 930, 920, 832},
                                           WidthRow{65, 667, 722, 722, 722, 611, 667},
                                           WidthRow{87, 944, 944, 944, 1000, 833, 889},
                                           WidthRow{105, 222, 278, 278, 278, 278, 278},
                                           WidthRow{109, 833, 889, 778, 833, 722, 778},
                                           WidthRow{128, 556, 556, 500, 500, 500, 500},
                                           WidthRow{160, 0, 0, 0, 0, 0, 0},
                                           WidthRow{233, 556, 556, 444, 444, 444, 444},
                                           WidthRow{255, 500, 556, 500, 500, 444, 444}));

}

TEST(PdfFontWidths, CharWidthSamples)
{
    TPdfDoc doc;
    doc.StartDocument();
    EXPECT_EQ(doc.GetFont("Arial")->CharWidth("A", 1), 667);
    EXPECT_EQ(doc.GetFont("Times-Roman")->CharWidth("A", 1), 722);
    EXPECT_EQ(doc.GetFont("FixedWidth")->CharWidth("A", 1), 600);
    EXPECT_EQ(doc.GetFont("Arial")->CharWidth("\t", 1), 0);
    EXPECT_EQ(doc.GetFont("Arial")->CharWidth("\xA0", 1), 0);
    EXPECT_EQ(doc.GetFont("FixedWidth")->CharWidth("\xA0", 1), 600);
    // Positions count from 1, so 2 picks the W with 944; position 1 would give 222 for the i.
    EXPECT_EQ(doc.GetFont("Arial")->CharWidth("iW", 2), 944);
    // Positions outside the text measure nothing.
    EXPECT_EQ(doc.GetFont("Arial")->CharWidth("A", 0), 0);
    EXPECT_EQ(doc.GetFont("Arial")->CharWidth("A", 2), 0);
    int largest = 0;
    for (int code = 0; code < 256; ++code)
        largest = std::max(largest, doc.GetFont("Arial")->CharWidth(std::string(1, static_cast<char>(code)), 1));
    // The maximum belongs to code 64, whose sample row has the same 1015.
    EXPECT_EQ(largest, 1015);
}
