#include "pdf/report/PRJpegImage.h"

#include "common/Errors.h"
#include "pdf/PdfDoc.h"
#include "pdf/images/PdfImages.h"
#include "pdf/report/PRPanels.h"
#include "pdf/report/PReport.h"
#include "pdf/report/ReportGeometry.h"

namespace {

bool Holds(const ::Picture& picture, GraphicKind kind)
{
    const Graphic* graphic = picture.graphic();
    return graphic && graphic->kind() == kind && !graphic->empty();
}

void CheckKind(const ::Picture* picture, GraphicKind kind, const char* message)
{
    if (picture && picture->graphic() && picture->graphic()->kind() != kind)
        throw Exception(message);
}

}  // namespace

TPRImage::TPRImage(std::string name) : TPRItem(std::move(name)) {}

void TPRImage::SetPicture(const ::Picture* picture)
{
    CheckKind(picture, GraphicKind::Bitmap, "only bitmap image is allowed.");
    picture_.assign(picture);
}

int TPRImage::PageHeight() const
{
    const TPRPage* page = ParentPage();
    return page ? page->Height() : 0;
}

std::string TPRImage::RegisterImage(TPdfDoc& doc, const char* creator, bool bitmapNaming)
{
    std::string name = Name();
    if (sharedImage_) {
        if (doc.FindXObject(name))
            return name;
    } else {
        const NameTaken taken = [&doc](const std::string& candidate) { return doc.FindXObject(candidate) != nullptr; };
        name = bitmapNaming ? FreeBitmapImageName(Name(), taken, random_) : FreeJpegImageName(Name(), taken, random_);
    }
    doc.AddImage(name, MakeImageByCreator(picture_.graphic(), creator));
    return name;
}

void TPRImage::DrawClipped(TPRCanvas* canvas, const std::string& name, const Rect& rect, int pageHeight)
{
    const int pw = picture_.width();
    const int ph = picture_.height();
    canvas->PdfCanvas->DrawXObjectEx(name, rect.left, pageHeight - rect.top - ph, pw, ph, rect.left,
                                     pageHeight - rect.top - Height(), Width(), Height());
}

void TPRImage::Print(TPRCanvas* canvas, const Rect& rect)
{
    if (!Holds(picture_, GraphicKind::Bitmap))
        return;
    const std::string name = RegisterImage(*canvas->PdfCanvas->GetDoc(), "Pdf-Bitmap", true);
    const int pageHeight = PageHeight();
    if (stretch_)
        canvas->PdfCanvas->DrawXObject(name, rect.left, pageHeight - rect.bottom, Width(), Height());
    else
        DrawClipped(canvas, name, rect, pageHeight);
}

TPRJpegImage::TPRJpegImage(std::string name) : TPRImage(std::move(name)) {}

void TPRJpegImage::SetPicture(const ::Picture* picture)
{
    CheckKind(picture, GraphicKind::Jpeg, "Seules les images jpeg sont autorisées !     ");
    Picture().assign(picture);
}

Rect TPRJpegImage::ClientRect() const
{
    if (!Picture().hasGraphic())
        return {0, 0, Width(), Height()};
    const PictureFit fit = FitPicture(Picture().width(), Picture().height(), Width(), Height());
    return {fit.dx, fit.dy, fit.dx + fit.width, fit.dy + fit.height};
}

void TPRJpegImage::Print(TPRCanvas* canvas, const Rect& rect)
{
    if (!Printable() || !Holds(Picture(), GraphicKind::Jpeg))
        return;
    const std::string name = RegisterImage(*canvas->PdfCanvas->GetDoc(), "Pdf-Jpeg", false);
    const int pageHeight = PageHeight();
    if (Stretch()) {
        const PictureFit fit = FitPicture(Picture().width(), Picture().height(), Width(), Height());
        const PdfPoint at = PdfLowerLeft(rect.left + fit.dx, rect.top + fit.dy, fit.height, pageHeight);
        canvas->PdfCanvas->DrawXObject(name, at.x, at.y, fit.width, fit.height);
    } else {
        DrawClipped(canvas, name, rect, pageHeight);
    }
}
