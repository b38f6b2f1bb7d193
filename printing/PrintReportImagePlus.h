#pragma once

#include "printing/PrintImageAdapter.h"
#include "printing/Report.h"

#include <array>
#include <memory>

// The N-up report: twelve square slots in 3 columns and 4 rows on the detail
// band of an A4 page (or of another paper, printGridSlots), numbered row by row.
class TPrintReportImagePlus : public TReport {
public:
    static constexpr int kSlotCount = 12;

    explicit TPrintReportImagePlus(int pixelsPerInch = screenPixelsPerInch());
    ~TPrintReportImagePlus() override;

    ReportBand& ReportBand1;
    ReportBand& PageFooterBand1;

    // PrintImageAdapter1 to PrintImageAdapter12.
    TPrintImageAdapter& PrintImageAdapter(int number) { return *slots_.at(number - 1); }

    // Slots 1 to count get a copy of the picture (slot 1 from the source,
    // the others from slot 1); the slots after them are emptied.
    void fillSlots(const Picture& source, int count);

protected:
    void placeControls() override;

private:
    std::array<std::unique_ptr<TPrintImageAdapter>, kSlotCount> slots_;
};
