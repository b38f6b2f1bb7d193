#pragma once

#include "pdf/PdfTypes.h"

#include <cstdint>
#include <string>

class TPdfDoc;
class TPdfFont;

// The text state that travels with each page.
class TPdfCanvasAttribute {
public:
    float WordSpace() const { return wordSpace_; }
    float CharSpace() const { return charSpace_; }
    float FontSize() const { return fontSize_; }
    float Leading() const { return leading_; }
    std::uint16_t HorizontalScaling() const { return horizontalScaling_; }
    TPdfFont* Font = nullptr;  // not owned

    // Each setter fails with EPdfInvalidValue outside its range and then
    // leaves the field as it was.
    void SetWordSpace(float value);
    void SetCharSpace(float value);
    void SetFontSize(float value);
    void SetHorizontalScaling(std::int32_t value);
    void SetLeading(float value);

private:
    float wordSpace_ = 0;
    float charSpace_ = 0;
    float fontSize_ = 0;
    float leading_ = 0;
    std::uint16_t horizontalScaling_ = 0;
};

// Writes the content stream of the document's current page and keeps the
// page's resources in step with what it draws.
class TPdfCanvas {
public:
    explicit TPdfCanvas(TPdfDoc* doc) : doc_(doc) {}

    TPdfDictionary* GetPage() const;
    TPdfDoc* GetDoc() const;
    TPdfStream* Contents() const { return contents_; }
    bool hasPage() const { return page_ != nullptr; }
    TPdfCanvasAttribute& Attribute() { return attribute_; }

    void SetPageWidth(std::int32_t width);
    void SetPageHeight(std::int32_t height);

    void SelectPage(TPdfDictionary* page);
    void SelectFont(const std::string& name, float size);
    void DrawXObject(const std::string& name, float x, float y, float width, float height);
    // The image drawn upright in the box for an Exif orientation (1 to 8; 1,
    // or any other value, draws it as DrawXObject does): the page's
    // transformation turns and mirrors it, its pixels stay as stored.
    void DrawXObjectOriented(const std::string& name, float x, float y, float width, float height, int orientation);
    void DrawXObjectEx(const std::string& name, float x, float y, float width, float height, float clipX,
                       float clipY, float clipWidth, float clipHeight);

    // Forgets the page and content stream of a released document.
    void reset();

    // Operator emitters: one content line each.
    void EmitSaveState();
    void EmitRestoreState();
    void EmitConcat(float a, float b, float c, float d, float e, float f);
    void EmitRectangle(float x, float y, float width, float height);
    void EmitClip();
    void EmitEndPath();
    void EmitFont(const std::string& name, float size);
    void EmitXObject(const std::string& name);

private:
    void EmitText(const std::string& text);
    void setMediaBoxNumber(int index, std::int32_t value);
    TPdfObject& putXObjectResource(const std::string& name, const char* failure);
    void storeTextState();
    void restoreTextState();

    TPdfStream* contents_ = nullptr;
    TPdfDictionary* page_ = nullptr;
    TPdfDoc* doc_;
    TPdfCanvasAttribute attribute_;
};
