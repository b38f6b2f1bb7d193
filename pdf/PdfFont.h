#pragma once

#include "pdf/PdfWrappers.h"

#include <string>

class TPdfXref;

// A font of the document, known by the name it was requested under.
class TPdfFont : public TPdfDictionaryWrapper {
public:
    TPdfFont(TPdfXref* xref, std::string name) : fontName_(std::move(name)) { (void)xref; }

    const std::string& FontName() const { return fontName_; }

    // The advance width of the byte at a 1-based position, in thousandths of
    // the font size.
    virtual int CharWidth(const std::string& text, int position) const;

private:
    std::string fontName_;
};
