#pragma once

#include "printing/PrintImageAdapter.h"
#include "printing/Report.h"

// The single-image report: one large slot placed directly on an A4 page, or
// on another paper at the same distances from its edges.
class TPrintReportImage : public TReport {
public:
    explicit TPrintReportImage(int pixelsPerInch = screenPixelsPerInch());
    ~TPrintReportImage() override;

    ReportBand& ReportBand1;
    TPrintImageAdapter PrintImage1;

protected:
    void placeControls() override;
};
