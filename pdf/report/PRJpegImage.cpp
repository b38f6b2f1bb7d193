/*
 * Draws the bitmap or JPEG picture of a report item onto the current PDF page. Print checks that
 * the picture has the right kind and some data, has registerImage find or add the image object in
 * the document, then draws it by name, either scaled into the item's box or at natural size and
 * clipped. Boxes are measured in pixels down from the page top, while PDF measures up from the
 * bottom, so y values are subtracted from the page height.
 */
#include "pdf/report/PRJpegImage.h"

#include "common/Errors.h"
#include "common/Placement.h"
#include "pdf/PdfDoc.h"
#include "pdf/images/PdfImages.h"
#include "pdf/report/PRPanels.h"
#include "pdf/report/PReport.h"

namespace {

// Picture() lets callers change the picture without a kind check, so Print tests it again here.
bool holds(const ::Picture& picture, GraphicKind kind)
{
    const Graphic* graphic = picture.graphic();
    return graphic && graphic->kind() == kind && !graphic->empty();
}

// Null and a picture without a graphic pass, which lets setPicture empty the item.
void checkKind(const ::Picture* picture, GraphicKind kind, const char* message)
{
    if (picture && picture->graphic() && picture->graphic()->kind() != kind)
        throw Exception(message);
}

}  // namespace

TPRImage::TPRImage(std::string name) : TPRItem(std::move(name)) {}

void TPRImage::setPicture(const ::Picture* picture)
{
    checkKind(picture, GraphicKind::Bitmap, "only bitmap image is allowed.");
    picture_.assign(picture);
}

int TPRImage::pageHeight() const
{
    const TPRPage* page = ParentPage();
    return page ? page->Height() : 0;
}

std::string TPRImage::registerImage(TPdfDoc& doc, const char* creator, bool bitmapNaming)
{
    std::string name = Name();
    // The lookup goes by name alone, so shared items with equal names in one document draw the
    // image registered first.
    if (sharedImage_) {
        if (doc.FindXObject(name))
            return name;
    } else {
        const NameTaken taken = [&doc](const std::string& candidate) { return doc.FindXObject(candidate) != nullptr; };
        name = bitmapNaming ? freeBitmapImageName(Name(), taken, random_) : freeJpegImageName(Name(), taken, random_);
    }
    doc.AddImage(name, MakeImageByCreator(picture_.graphic(), creator));
    return name;
}

void TPRImage::drawClipped(TPRCanvas* canvas, const std::string& name, const Rect& rect, int pageHeight)
{
    const int pw = picture_.width();
    const int ph = picture_.height();
    // With a page height of 842, a box top of 100, a picture 50 high and an item 30 high, the
    // image starts at y 692 and the clip at 712, which leaves the top 30 pixels visible.
    canvas->PdfCanvas->DrawXObjectEx(name, rect.left, pageHeight - rect.top - ph, pw, ph, rect.left,
                                     pageHeight - rect.top - Height(), Width(), Height());
}

void TPRImage::Print(TPRCanvas* canvas, const Rect& rect)
{
    if (!holds(picture_, GraphicKind::Bitmap))
        return;
    const std::string name = registerImage(*canvas->PdfCanvas->GetDoc(), "Pdf-Bitmap", true);
    const int pageHeightPixels = pageHeight();
    if (stretch_)
        canvas->PdfCanvas->DrawXObject(name, rect.left, pageHeightPixels - rect.bottom, Width(), Height());
    else
        drawClipped(canvas, name, rect, pageHeightPixels);
}

TPRJpegImage::TPRJpegImage(std::string name) : TPRImage(std::move(name)) {}

void TPRJpegImage::setPicture(const ::Picture* picture)
{
    checkKind(picture, GraphicKind::Jpeg, "Seules les images jpeg sont autorisées !     ");
    Picture().assign(picture);
}

Rect TPRJpegImage::clientRect() const
{
    if (!Picture().hasGraphic())
        return {0, 0, Width(), Height()};
    const PictureFit fit = fitPicture(Picture().width(), Picture().height(), Width(), Height());
    return {fit.dx, fit.dy, fit.dx + fit.width, fit.dy + fit.height};
}

void TPRJpegImage::Print(TPRCanvas* canvas, const Rect& rect)
{
    if (!Printable() || !holds(Picture(), GraphicKind::Jpeg))
        return;
    const std::string name = registerImage(*canvas->PdfCanvas->GetDoc(), "Pdf-Jpeg", false);
    const int pageHeightPixels = pageHeight();
    if (Stretch()) {
        const PictureFit fit = fitPicture(Picture().width(), Picture().height(), Width(), Height());
        // The corner is that of the fitted picture, so its own height goes in, not the item's.
        const PdfPoint at = pdfLowerLeft(rect.left + fit.dx, rect.top + fit.dy, fit.height, pageHeightPixels);
        canvas->PdfCanvas->DrawXObjectOriented(name, at.x, at.y, fit.width, fit.height, orientation_);
    } else {
        drawClipped(canvas, name, rect, pageHeightPixels);
    }
}
