#include "printing/PrintReportImagePlus.h"

#include "printing/ReportTitle.h"

namespace {

// The grid's stored positions on the band, in units of 0.1 mm.
constexpr long double kSlotSide = 574.146L;
constexpr long double kColumnLefts[3] = {52.917L, 661.458L, 1270.0L};
constexpr long double kRowTops[4] = {127.0L, 762.0L, 1397.0L, 2032.0L};

}  // namespace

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
        slot->setSize({.Height = kSlotSide, .Left = kColumnLefts[i % 3], .Top = kRowTops[i / 3], .Width = kSlotSide});
        ReportBand1.controls.push_back(slot.get());
        slots_[i] = std::move(slot);
    }
}

TPrintReportImagePlus::~TPrintReportImagePlus() = default;

void TPrintReportImagePlus::fillSlots(const Picture& source, int count)
{
    for (int number = 1; number <= kSlotCount; ++number) {
        if (number > count)
            PrintImageAdapter(number).setPicture(nullptr);
        else if (number == 1)
            PrintImageAdapter(1).setPicture(&source);
        else
            PrintImageAdapter(number).setPicture(&PrintImageAdapter(1).Picture());
    }
}
