/*
 * Supplies the document's fonts: a table maps each requested name to a maker for one of the
 * standard Type 1 fonts. Making a font builds its dictionary in the cross-reference table, and
 * attaching that dictionary loads the widths into a per-byte array that CharWidth reads.
 * TPdfDoc::CreateFont enters through FindFontClass and calls the maker it finds.
 */
#include "pdf/PdfFonts.h"

#include "pdf/PdfFontWidths.h"
#include "pdf/PdfXref.h"

// Fallback for a font without width data; TPdfType1Font overrides it.
int TPdfFont::CharWidth(const std::string&, int) const
{
    return 0;
}

namespace {

constexpr std::array<TPDF_STR_TBL, 3> kFontNameEntries = {{
    {"Type", "Font"},
    {"Subtype", "Type1"},
    {"Encoding", "WinAnsiEncoding"},
}};

// The range 32 to 255 covers 224 codes, the length of the width arrays passed to the constructor;
// the two must change together.
constexpr std::array<TPDF_INT_TBL, 2> kFontNumberEntries = {{
    {"FirstChar", 32},
    {"LastChar", 255},
}};

}

// The name is the one the font was requested under, which GetFont compares, while baseFont is what
// goes into the file: a request for "Arial" writes Helvetica.
TPdfType1Font::TPdfType1Font(TPdfXref* xref, std::string name, std::string_view baseFont,
                             const std::array<std::int32_t, 224>& widths)
    : TPdfFont(xref, std::move(name))
{
    auto* dictionary = xref->add(std::make_unique<TPdfDictionary>(xref));
    PutNameEntries(*dictionary, kFontNameEntries);
    PutNumberEntries(*dictionary, kFontNumberEntries);
    dictionary->Put("BaseFont", std::make_unique<TPdfName>(std::string(baseFont)));
    auto table = std::make_unique<TPdfArray>(xref);
    for (const std::int32_t width : widths)
        table->Append(std::make_unique<TPdfNumber>(width));
    dictionary->PutHidden("Widths", std::move(table));
    // Last, because it reads FirstChar and Widths back out of the dictionary. During construction
    // the call resolves to this class's version, not to an override further down.
    AttachDictionary(dictionary);
}

void TPdfType1Font::AttachDictionary(TPdfDictionary* dictionary)
{
    TPdfFont::AttachDictionary(dictionary);
    const TPdfNumber* missing = dictionary->LookupNumber("MissingWidth");
    // Every code starts at the missing width, or 0 without one, so codes the Widths array doesn't
    // reach still have a defined value.
    charWidths_.fill(static_cast<std::uint16_t>(missing ? missing->Value() : 0));
    const TPdfNumber* first = dictionary->LookupNumber("FirstChar");
    const TPdfNumber* last = dictionary->LookupNumber("LastChar");
    firstChar_ = static_cast<std::uint8_t>(first ? first->Value() : 0);
    lastChar_ = static_cast<std::uint8_t>(last ? last->Value() : 0);
    if (const TPdfArray* widths = dictionary->LookupArray("Widths")) {
        // Entry i belongs to code firstChar_ + i: with FirstChar 32, entry 33 is code 65, the
        // letter A. The second test stops at code 255 if the array is too long, and entries that
        // aren't numbers keep the missing width.
        for (int i = 0; i < widths->Count() && firstChar_ + i < 256; ++i) {
            const auto* width = dynamic_cast<const TPdfNumber*>(widths->ItemAt(i));
            if (width)
                charWidths_[static_cast<std::size_t>(firstChar_ + i)] = static_cast<std::uint16_t>(width->Value());
        }
    }
}

// Positions count from 1, so position 2 of "AB" reads the width of B; a position outside the text
// gives 0.
int TPdfType1Font::CharWidth(const std::string& text, int position) const
{
    if (position < 1 || static_cast<std::size_t>(position) > text.size())
        return 0;
    // The unsigned cast keeps bytes above 127 from turning into negative indexes where char is
    // signed.
    return charWidths_[static_cast<unsigned char>(text[static_cast<std::size_t>(position - 1)])];
}

// Each class differs from the others just in its base font and width table. The slanted Courier
// and Helvetica faces share the upright widths, while the four Times faces have their own.
#define CORVELUNE_PDF_TYPE1_FONT_BODY(Class, BaseFont, Widths)                                             \
    Class::Class(TPdfXref* xref, std::string name) : TPdfType1Font(xref, std::move(name), BaseFont, Widths) {}

CORVELUNE_PDF_TYPE1_FONT_BODY(TPdfFixedWidth, "Courier", kCourierWidths)
CORVELUNE_PDF_TYPE1_FONT_BODY(TPdfFixedWidthBold, "Courier-Bold", kCourierWidths)
CORVELUNE_PDF_TYPE1_FONT_BODY(TPdfFixedWidthItalic, "Courier-Oblique", kCourierWidths)
CORVELUNE_PDF_TYPE1_FONT_BODY(TPdfFixedWidthBoldItalic, "Courier-BoldOblique", kCourierWidths)
CORVELUNE_PDF_TYPE1_FONT_BODY(TPdfArial, "Helvetica", kHelveticaWidths)
CORVELUNE_PDF_TYPE1_FONT_BODY(TPdfArialBold, "Helvetica-Bold", kHelveticaBoldWidths)
CORVELUNE_PDF_TYPE1_FONT_BODY(TPdfArialItalic, "Helvetica-Oblique", kHelveticaWidths)
CORVELUNE_PDF_TYPE1_FONT_BODY(TPdfArialBoldItalic, "Helvetica-BoldOblique", kHelveticaBoldWidths)
CORVELUNE_PDF_TYPE1_FONT_BODY(TPdfTimesRoman, "Times-Roman", kTimesRomanWidths)
CORVELUNE_PDF_TYPE1_FONT_BODY(TPdfTimesBold, "Times-Bold", kTimesBoldWidths)
CORVELUNE_PDF_TYPE1_FONT_BODY(TPdfTimesItalic, "Times-Italic", kTimesItalicWidths)
CORVELUNE_PDF_TYPE1_FONT_BODY(TPdfTimesBoldItalic, "Times-BoldItalic", kTimesBoldItalicWidths)

#undef CORVELUNE_PDF_TYPE1_FONT_BODY

namespace {

// Gives each font class a plain function with the same signature, so that its address can stand in
// the constant table.
template <class Font>
std::unique_ptr<TPdfFont> makeFont(TPdfXref* xref, std::string name)
{
    return std::make_unique<Font>(xref, std::move(name));
}

constexpr std::array<ClassEntry<PdfFontMaker>, 12> kFontClasses = {{
    {"FixedWidth", &makeFont<TPdfFixedWidth>},
    {"FixedWidth-Bold", &makeFont<TPdfFixedWidthBold>},
    {"FixedWidth-BoldItalic", &makeFont<TPdfFixedWidthBoldItalic>},
    {"FixedWidth-Italic", &makeFont<TPdfFixedWidthItalic>},
    {"Arial", &makeFont<TPdfArial>},
    {"Arial-Bold", &makeFont<TPdfArialBold>},
    {"Arial-BoldItalic", &makeFont<TPdfArialBoldItalic>},
    {"Arial-Italic", &makeFont<TPdfArialItalic>},
    {"Times-Roman", &makeFont<TPdfTimesRoman>},
    {"Times-Bold", &makeFont<TPdfTimesBold>},
    {"Times-Italic", &makeFont<TPdfTimesItalic>},
    {"Times-BoldItalic", &makeFont<TPdfTimesBoldItalic>},
}};

}

// Ignores ASCII case, so "arial-bold" finds Arial-Bold. Gives null for an unknown name, which
// CreateFont turns into an exception; the result points into the constant table and needs no
// freeing.
const ClassEntry<PdfFontMaker>* FindFontClass(std::string_view name)
{
    return findClass(kFontClasses, name, NameMatch::IgnoreCase);
}
