/*
 * Builds a report of twelve picture slots and fills them from one picture. slots_ owns the slots
 * while the detail band holds plain pointers to them, so both must live equally long. fillSlots
 * goes in number order because slot 1 must be set before the others read it.
 */
#include "printing/QuickReportImagePlus.h"

#include "printing/ReportTitle.h"

namespace {

// The grid's stored positions on the band, in units of 0.1 mm.
constexpr long double kSlotSide = 574.146L;
constexpr long double kColumnLefts[3] = {52.917L, 661.458L, 1270.0L};
constexpr long double kRowTops[4] = {127.0L, 762.0L, 1397.0L, 2032.0L};

}  // namespace

TQuickReportImagePlus::TQuickReportImagePlus(int pixelsPerInch)
    : TQuickRep(pixelsPerInch),
      QRBand1(addBand(TQRBandType::rbDetail, 1899.709L, 2717.271L)),
      PageFooterBand1(addBand(TQRBandType::rbPageFooter, 1899.709L, 52.917L))
{
    ReportTitle = kPrintReportTitle;
    for (int i = 0; i < kSlotCount; ++i) {
        auto slot = std::make_unique<TQRImageAdapter>(*this);
        slot->setCenter(true);
        slot->setStretch(true);
        // For i = 4, column 4 % 3 = 1 and row 4 / 3 = 1 put slot 5 at 661.458 and 762.
        slot->setSize({kSlotSide, kColumnLefts[i % 3], kRowTops[i / 3], kSlotSide});
        QRBand1.Controls.push_back(slot.get());
        slots_[i] = std::move(slot);
    }
}

TQuickReportImagePlus::~TQuickReportImagePlus() = default;

void TQuickReportImagePlus::fillSlots(const TPicture& source, int count)
{
    for (int number = 1; number <= kSlotCount; ++number) {
        if (number > count)
            QRImageAdapter(number).setPicture(nullptr);
        else if (number == 1)
            QRImageAdapter(1).setPicture(&source);
        else
            QRImageAdapter(number).setPicture(&QRImageAdapter(1).Picture());
    }
}
