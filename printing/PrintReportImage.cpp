#include "printing/PrintReportImage.h"

#include "printing/ReportTitle.h"

TPrintReportImage::TPrintReportImage(int pixelsPerInch)
    : TReport(pixelsPerInch),
      ReportBand1(addBand(ReportBandType::rbDetail, 1899.709L, 2862.792L)),
      PrintImage1(*this)
{
    reportTitle = kPrintReportTitle;
    PrintImage1.setCenter(true);
    PrintImage1.setStretch(true);
    PrintImage1.setSize({.Height = 2540.0L, .Left = 203.729L, .Top = 203.729L, .Width = 1693.333L});
    addPageControl(PrintImage1);
}

TPrintReportImage::~TPrintReportImage() = default;
