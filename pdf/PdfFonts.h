/*
 * Declares one small class for each standard font face, all built on a base that keeps a table of
 * 256 character widths and a range of character codes. A face adds only its public constructor;
 * attaching a dictionary and measuring a character belong to the base, whose own constructor is
 * protected. FindFontClass finds a face by name, and its entry type is built on a maker function
 * that returns the new font as a unique_ptr.
 */
#pragma once

#include "pdf/ClassRegistry.h"
#include "pdf/PdfFont.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A standard Type 1 font: never embedded, measured by a constant width table.
class TPdfType1Font : public TPdfFont {
public:
    void AttachDictionary(TPdfDictionary* dictionary) override;
    int CharWidth(const std::string& text, int position) const override;

    std::uint8_t FirstChar() const { return firstChar_; }
    std::uint8_t LastChar() const { return lastChar_; }

protected:
    // Builds and registers the font dictionary for the standard font.
    TPdfType1Font(TPdfXref* xref, std::string name, std::string_view baseFont,
                  const std::array<std::int32_t, 224>& widths);

private:
    // Both bounds are single bytes, so neither can index past the 256 entries of charWidths_.
    std::uint8_t firstChar_ = 0;
    std::uint8_t lastChar_ = 0;
    // Entries start at zero and hold at most 65535, less than the constructor's 32-bit table could
    // carry.
    std::array<std::uint16_t, 256> charWidths_{};
};

#define CORVELUNE_PDF_TYPE1_FONT(Class)                                  \
    class Class : public TPdfType1Font {                                 \
    public:                                                              \
        Class(TPdfXref* xref, std::string name);                         \
    };

CORVELUNE_PDF_TYPE1_FONT(TPdfFixedWidth)
CORVELUNE_PDF_TYPE1_FONT(TPdfFixedWidthBold)
CORVELUNE_PDF_TYPE1_FONT(TPdfFixedWidthItalic)
CORVELUNE_PDF_TYPE1_FONT(TPdfFixedWidthBoldItalic)
CORVELUNE_PDF_TYPE1_FONT(TPdfArial)
CORVELUNE_PDF_TYPE1_FONT(TPdfArialBold)
CORVELUNE_PDF_TYPE1_FONT(TPdfArialItalic)
CORVELUNE_PDF_TYPE1_FONT(TPdfArialBoldItalic)
CORVELUNE_PDF_TYPE1_FONT(TPdfTimesRoman)
CORVELUNE_PDF_TYPE1_FONT(TPdfTimesBold)
CORVELUNE_PDF_TYPE1_FONT(TPdfTimesItalic)
CORVELUNE_PDF_TYPE1_FONT(TPdfTimesBoldItalic)

#undef CORVELUNE_PDF_TYPE1_FONT

using PdfFontMaker = std::unique_ptr<TPdfFont> (*)(TPdfXref* xref, std::string name);

// The font classes by the names callers use; letter case is ignored.
const ClassEntry<PdfFontMaker>* FindFontClass(std::string_view name);
