/*
 * Builds a report with a single slot, registered as a page control instead of on the detail band,
 * and sizes it from the paper.
 */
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
    addPageControl(PrintImage1);
    placeControls();
}

void TPrintReportImage::placeControls()
{
    // The A4 slot's distances to the four edges of the page, on every paper.
    const long double widthLeft = paper().width - 2100.0L;
    const long double lengthLeft = paper().length - 2970.0L;
    // On paper of 1480 by 2100 the differences are -620 and -870, so the slot is 1073.333 wide and
    // 1670 high.
    PrintImage1.setSize(
        {.Height = 2540.0L + lengthLeft, .Left = 203.729L, .Top = 203.729L, .Width = 1693.333L + widthLeft});
}

TPrintReportImage::~TPrintReportImage() = default;
