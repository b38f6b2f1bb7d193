#pragma once

#include "printing/QRImageAdapter.h"
#include "printing/QuickRep.h"

#include <array>
#include <memory>

// The N-up report: twelve square slots in 3 columns and 4 rows on the detail
// band of an A4 page, numbered row by row.
class TQuickReportImagePlus : public TQuickRep {
public:
    static constexpr int kSlotCount = 12;

    explicit TQuickReportImagePlus(int pixelsPerInch = screenPixelsPerInch());
    ~TQuickReportImagePlus() override;

    TQRBand& QRBand1;
    TQRBand& PageFooterBand1;

    // QRImageAdapter1 to QRImageAdapter12.
    TQRImageAdapter& QRImageAdapter(int number) { return *slots_.at(number - 1); }

    // Slots 1 to count get a copy of the picture (slot 1 from the source,
    // the others from slot 1); the slots after them are emptied.
    void fillSlots(const TPicture& source, int count);

private:
    std::array<std::unique_ptr<TQRImageAdapter>, kSlotCount> slots_;
};
