/*
 * Turns drawing calls into PDF content-stream operators for the selected page and enters the fonts
 * and XObjects they use in that page's resources. SelectPage comes first: it sets the page and
 * stream the other calls work on, and swaps the text state by parking it in the dictionary of the
 * page being left. The Draw methods look a name up through the document, add the resource, then
 * emit operators, which end up in EmitText and so in the stream's data. Releasing the document
 * calls reset, so no page, stream or font pointer outlives it.
 */
#include "pdf/PdfCanvas.h"

#include "common/Errors.h"
#include "pdf/PdfDoc.h"
#include "pdf/PdfFormat.h"

// --- TPdfCanvasAttribute ---
// The range checks are written so that a value that is not a number fails them too.

void TPdfCanvasAttribute::SetWordSpace(float value)
{
    if (!(value >= 0))
        throw EPdfInvalidValue("SetWordSpace --invalid word space");
    wordSpace_ = value;
}

void TPdfCanvasAttribute::SetCharSpace(float value)
{
    if (!(value >= -30 && value <= 300))
        throw EPdfInvalidValue("SetCharSpace --invalid char space");
    charSpace_ = value;
}

void TPdfCanvasAttribute::SetFontSize(float value)
{
    if (!(value >= 0 && value <= 300))
        throw EPdfInvalidValue("SetCharSpace --invalid font size");
    fontSize_ = value;
}

void TPdfCanvasAttribute::SetHorizontalScaling(std::int32_t value)
{
    // Checked at full width before the narrowing to 16 bits; 65636 would otherwise wrap to 100 and
    // look valid.
    if (!(value >= 10 && value <= 300))
        throw EPdfInvalidValue("SetHorizontalScaling --invalid font size");
    horizontalScaling_ = static_cast<std::uint16_t>(value);
}

void TPdfCanvasAttribute::SetLeading(float value)
{
    if (!(value >= 0 && value <= 300))
        throw EPdfInvalidValue("SetLeading --invalid font size");
    leading_ = value;
}

// --- TPdfCanvas ---

TPdfDictionary* TPdfCanvas::GetPage() const
{
    if (!page_)
        throw EPdfInvalidOperation("GetPage --the Page is nil");
    return page_;
}

TPdfDoc* TPdfCanvas::GetDoc() const
{
    if (!doc_)
        throw EPdfInvalidOperation("ERROR: GetDoc documant is nil.");
    return doc_;
}

void TPdfCanvas::reset()
{
    // Clearing the page also keeps the next SelectPage from storing text state into a dictionary
    // that has been freed. The attribute is replaced because its Font points at a font the
    // document owns; doc_ stays, so the canvas serves the next document too.
    page_ = nullptr;
    contents_ = nullptr;
    attribute_ = TPdfCanvasAttribute();
}

void TPdfCanvas::setMediaBoxNumber(int index, std::int32_t value)
{
    // MediaBox holds left, bottom, right, top, so index 2 acts as the width and 3 as the height as
    // long as the box starts at 0, 0, as AddPage makes it.
    TPdfArray* box = GetPage()->LookupArray("MediaBox");
    TPdfNumber* number = box && box->Count() > index ? dynamic_cast<TPdfNumber*>(box->ItemAt(index)) : nullptr;
    if (!number)
        throw EPdfInvalidOperation("Can not chenge width of this page..");
    number->setValue(value);
}

void TPdfCanvas::SetPageWidth(std::int32_t width) { setMediaBoxNumber(2, width); }
void TPdfCanvas::SetPageHeight(std::int32_t height) { setMediaBoxNumber(3, height); }

// Needs a current page. The font is kept by name rather than by pointer, and restoreTextState
// looks it up again through the document.
void TPdfCanvas::storeTextState()
{
    const std::string fontName = attribute_.Font ? attribute_.Font->FontName() : std::string();
    page_->PutHidden("_Font", std::make_unique<TPdfName>(fontName));
    page_->PutHidden("_Font_Size", std::make_unique<TPdfReal>(attribute_.FontSize()));
    page_->PutHidden("_Word_Space", std::make_unique<TPdfReal>(attribute_.WordSpace()));
    page_->PutHidden("_Char_Space", std::make_unique<TPdfReal>(attribute_.CharSpace()));
    page_->PutHidden("_HScalling", std::make_unique<TPdfNumber>(attribute_.HorizontalScaling()));
    page_->PutHidden("_Leading", std::make_unique<TPdfReal>(attribute_.Leading()));
}

// Needs a page that has "_Font", which SelectPage checks first. Values pass through the setters,
// so their range checks apply again. Only attribute_ changes; nothing is emitted to the stream.
void TPdfCanvas::restoreTextState()
{
    const auto real = [&](const char* key) {
        const TPdfReal* value = page_->LookupReal(key);
        return value ? static_cast<float>(value->Value()) : 0.0f;
    };
    attribute_.Font = GetDoc()->GetFont(page_->LookupName("_Font")->Value());
    attribute_.SetFontSize(real("_Font_Size"));
    attribute_.SetWordSpace(real("_Word_Space"));
    attribute_.SetCharSpace(real("_Char_Space"));
    const TPdfNumber* scaling = page_->LookupNumber("_HScalling");
    // Zero, the fallback for the other numbers, lies below the setter's minimum of 10, so a
    // missing scaling becomes 100.
    attribute_.SetHorizontalScaling(scaling ? scaling->Value() : 100);
    attribute_.SetLeading(real("_Leading"));
}

void TPdfCanvas::SelectPage(TPdfDictionary* page)
{
    // Has to happen before page_ changes, because the state is written to the page being left.
    if (page_)
        storeTextState();
    page_ = page;
    contents_ = page ? dynamic_cast<TPdfStream*>(page->Lookup("Contents")) : nullptr;
    if (!page)
        return;
    // The "_Font" entry marks a page that was selected before and left again; a page without it
    // gets the defaults below.
    if (page->LookupName("_Font")) {
        restoreTextState();
        return;
    }
    // With the old font still set, SelectFont could return early when the previous page also used
    // Arial at 10, and the new page would get neither the font resource nor its Tf line.
    attribute_.Font = nullptr;
    SelectFont("Arial", 10);
    attribute_.SetCharSpace(0);
    attribute_.SetWordSpace(0);
    attribute_.SetHorizontalScaling(100);
    attribute_.SetLeading(0);
}

// Makes the font on first use through GetFont, lists it in the page's resources under its "Name"
// key (such as F0) and emits Tf. Asking again for the current font and size does nothing.
void TPdfCanvas::SelectFont(const std::string& name, float size)
{
    TPdfFont* font = GetDoc()->GetFont(name);
    if (font == attribute_.Font && size == attribute_.FontSize())
        return;
    const std::string key = font->Dictionary()->LookupName("Name")->Value();
    TPdfDictionary* fonts = GetPage()->LookupDictionary("Resources")->LookupDictionary("Font");
    if (!fonts->Lookup(key))
        fonts->Put(key, *font->Dictionary());
    // The slash is added here because EmitFont writes the name as given.
    if (contents_)
        EmitFont("/" + key, size);
    attribute_.Font = font;
    attribute_.SetFontSize(size);
}

// Lists the XObject once per page, under the same name FindXObject matched against its "Name"
// entry, so the name the callers emit with Do resolves in these resources.
TPdfObject& TPdfCanvas::putXObjectResource(const std::string& name, const char* failure)
{
    TPdfStream* xobject = GetDoc()->FindXObject(name);
    if (!xobject)
        throw EPdfInvalidValue(failure + name);
    TPdfDictionary* xobjects = GetPage()->LookupDictionary("Resources")->LookupDictionary("XObject");
    if (!xobjects->Lookup(name))
        xobjects->Put(name, *xobject);
    return *xobject;
}

void TPdfCanvas::DrawXObject(const std::string& name, float x, float y, float width, float height)
{
    auto& xobject = static_cast<TPdfStream&>(putXObjectResource(name, "DrawXObject --XObject not found: "));
    EmitSaveState();
    // An image fills the unit square, so the matrix alone gives size and place: width 200, height
    // 100 at 50, 60 gives 200 0 0 100 50 60, and corner (1, 1) lands on (250, 160).
    EmitConcat(width, 0, 0, height, x, y);
    EmitXObject(xobject.Attributes().LookupName("Name")->Value());
    EmitRestoreState();
}

void TPdfCanvas::DrawXObjectOriented(const std::string& name, float x, float y, float width, float height,
                                     int orientation)
{
    // Also keeps the index into the matrix table within rows 2 to 8; rows 0 and 1 are empty
    // fillers so that the orientation can serve as the index.
    if (orientation < 2 || orientation > 8) {
        DrawXObject(name, x, y, width, height);
        return;
    }
    auto& xobject = static_cast<TPdfStream&>(putXObjectResource(name, "DrawXObject --XObject not found: "));
    const float w = width;
    const float h = height;
    // The image's unit square (u right, v up the stored picture) onto the
    // upright box, one matrix per orientation.
    const float m[9][6] = {
        {},
        {},
        {-w, 0, 0, h, x + w, y},
        {-w, 0, 0, -h, x + w, y + h},
        {w, 0, 0, -h, x, y + h},
        {0, -h, -w, 0, x + w, y + h},
        {0, -h, w, 0, x, y + h},
        {0, h, w, 0, x, y},
        {0, h, -w, 0, x + w, y},
    };
    // A point (u, v) maps to (c0*u + c2*v + c4, c1*u + c3*v + c5). For orientation 6 with a 100 by
    // 50 box at 10, 20 the row is 0, -50, 100, 0, 10, 70: (0, 0) goes to (10, 70) and (1, 1) to
    // (110, 20), a quarter turn clockwise.
    const float* c = m[orientation];
    EmitSaveState();
    EmitConcat(c[0], c[1], c[2], c[3], c[4], c[5]);
    EmitXObject(xobject.Attributes().LookupName("Name")->Value());
    EmitRestoreState();
}

void TPdfCanvas::DrawXObjectEx(const std::string& name, float x, float y, float width, float height, float clipX,
                               float clipY, float clipWidth, float clipHeight)
{
    auto& xobject = static_cast<TPdfStream&>(putXObjectResource(name, "DrawXObjectEx --XObject not found: "));
    EmitSaveState();
    // The clip comes before the matrix so that its rectangle is in page coordinates, not in the
    // image's unit square. W takes effect when the path ends, and n ends it without painting; the
    // final Q drops both clip and matrix.
    EmitRectangle(clipX, clipY, clipWidth, clipHeight);
    EmitClip();
    EmitEndPath();
    EmitConcat(width, 0, 0, height, x, y);
    EmitXObject(xobject.Attributes().LookupName("Name")->Value());
    EmitRestoreState();
}

void TPdfCanvas::EmitText(const std::string& text)
{
    // With no content stream the operators are dropped silently.
    if (contents_)
        contents_->Data() += text;
}

void TPdfCanvas::EmitSaveState() { EmitText("q\n"); }
void TPdfCanvas::EmitRestoreState() { EmitText("Q\n"); }
void TPdfCanvas::EmitClip() { EmitText("W\n"); }
void TPdfCanvas::EmitEndPath() { EmitText("n\n"); }

void TPdfCanvas::EmitConcat(float a, float b, float c, float d, float e, float f)
{
    EmitText(FormatCoordinate(a) + ' ' + FormatCoordinate(b) + ' ' + FormatCoordinate(c) + ' ' +
             FormatCoordinate(d) + ' ' + FormatCoordinate(e) + ' ' + FormatCoordinate(f) + " cm\n");
}

void TPdfCanvas::EmitRectangle(float x, float y, float width, float height)
{
    EmitText(FormatCoordinate(x) + ' ' + FormatCoordinate(y) + ' ' + FormatCoordinate(width) + ' ' +
             FormatCoordinate(height) + " re\n");
}

void TPdfCanvas::EmitFont(const std::string& name, float size)
{
    EmitText(name + ' ' + FormatCoordinate(size) + " Tf\n");
}

void TPdfCanvas::EmitXObject(const std::string& name)
{
    EmitText(formatName(name) + " Do\n");
}
