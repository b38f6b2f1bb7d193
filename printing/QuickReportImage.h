#pragma once

#include "printing/QRImageAdapter.h"
#include "printing/QuickRep.h"

// The single-image report: one large slot placed directly on an A4 page.
class TQuickReportImage : public TQuickRep {
public:
    explicit TQuickReportImage(int pixelsPerInch = screenPixelsPerInch());
    ~TQuickReportImage() override;

    TQRBand& QRBand1;
    TQRImageAdapter QRImage1;
};
