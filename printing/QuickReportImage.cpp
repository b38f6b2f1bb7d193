/*
 * Builds a one-picture report: the picture is registered on the page itself and not on the detail
 * band, so its position counts from the page corner.
 */
#include "printing/QuickReportImage.h"

#include "printing/ReportTitle.h"

TQuickReportImage::TQuickReportImage(int pixelsPerInch)
    : TQuickRep(pixelsPerInch),
      QRBand1(addBand(TQRBandType::rbDetail, 1899.709L, 2862.792L)),
      QRImage1(*this)
{
    ReportTitle = kPrintReportTitle;
    QRImage1.setCenter(true);
    QRImage1.setStretch(true);
    QRImage1.setSize({2540.0L, 203.729L, 203.729L, 1693.333L});
    addPageControl(QRImage1);
}

TQuickReportImage::~TQuickReportImage() = default;
