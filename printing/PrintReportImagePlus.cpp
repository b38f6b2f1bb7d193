/*
 * Builds twelve slots on the detail band, places them from the grid for the current paper, and
 * fills the first ones with copies of one picture. The slots must exist before placeControls runs,
 * as it sizes all twelve.
 */
#include "printing/PrintReportImagePlus.h"

#include "printing/PrintGrid.h"
#include "printing/ReportTitle.h"

TPrintReportImagePlus::TPrintReportImagePlus(int pixelsPerInch)
    : TReport(pixelsPerInch),
      ReportBand1(addBand(ReportBandType::rbDetail, 1899.709L, 2717.271L)),
      PageFooterBand1(addBand(ReportBandType::rbPageFooter, 1899.709L, 52.917L))
{
    reportTitle = kPrintReportTitle;
    for (int i = 0; i < kSlotCount; ++i) {
        auto slot = std::make_unique<TPrintImageAdapter>(*this);
        slot->setCenter(true);
        slot->setStretch(true);
        // The band gets a plain pointer; slots_ keeps the ownership.
        ReportBand1.controls.push_back(slot.get());
        slots_[i] = std::move(slot);
    }
    placeControls();
}

void TPrintReportImagePlus::placeControls()
{
    // On A4: sides of 574.146, lefts 52.917, 661.458, 1270, tops 127, 762, 1397, 2032.
    const std::vector<PrintableSize> places = printGridSlots(paper(), 3, 4);
    for (int i = 0; i < kSlotCount; ++i)
        slots_[i]->setSize(places[std::size_t(i)]);
}

TPrintReportImagePlus::~TPrintReportImagePlus() = default;

void TPrintReportImagePlus::fillSlots(const Picture& source, int count)
{
    // Slot 1 has to be filled first because the later slots copy from it. A count of zero or less
    // empties all the slots.
    for (int number = 1; number <= kSlotCount; ++number) {
        if (number > count)
            PrintImageAdapter(number).setPicture(nullptr);
        else if (number == 1)
            PrintImageAdapter(1).setPicture(&source);
        else
            PrintImageAdapter(number).setPicture(&PrintImageAdapter(1).Picture());
    }
}
