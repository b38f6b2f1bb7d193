/*
 * Spreads a list of pictures over pages that share one set of slots. The constructor makes and
 * places the slots, setPictures stores the list, and preparePage loads a page's pictures into the
 * slots, so it must run before that page is printed.
 */
#include "printing/PrintReportSheet.h"

#include "printing/PrintGrid.h"
#include "printing/ReportTitle.h"

#include <algorithm>

TPrintReportSheet::TPrintReportSheet(int columns, int rows, int pixelsPerInch)
    : TReport(pixelsPerInch),
      band_(addBand(ReportBandType::rbDetail, 1899.709L, 2717.271L)),
      columns_(columns),
      rows_(rows)
{
    reportTitle = kPrintReportTitle;
    addBand(ReportBandType::rbPageFooter, 1899.709L, 52.917L);
    for (int i = 0; i < columns * rows; ++i) {
        auto slot = std::make_unique<TPrintImageAdapter>(*this);
        slot->setCenter(true);
        slot->setStretch(true);
        band_.controls.push_back(slot.get());
        slots_.push_back(std::move(slot));
    }
    placeControls();
}

TPrintReportSheet::~TPrintReportSheet() = default;

void TPrintReportSheet::placeControls()
{
    const std::vector<PrintableSize> places = printGridSlots(paper(), columns_, rows_);
    for (std::size_t i = 0; i < slots_.size(); ++i)
        slots_[i]->setSize(places[i]);
}

void TPrintReportSheet::setPictures(const std::vector<Picture>& pictures)
{
    pictures_ = pictures;
    // Loads the first page at once, replacing what the slots held from an earlier list.
    preparePage(0);
}

int TPrintReportSheet::pageCount() const
{
    const std::size_t perPage = slots_.size();
    // Rounds up: 25 pictures in 12 slots give (25 + 11) / 12 = 3 pages. An empty list still gives
    // one page.
    return static_cast<int>(std::max<std::size_t>(1, (pictures_.size() + perPage - 1) / perPage));
}

void TPrintReportSheet::preparePage(int page)
{
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        // With 12 slots, page 2 starts at index 24; slots past the end of the list are emptied, or
        // they would repeat the previous page's pictures.
        const std::size_t index = std::size_t(page) * slots_.size() + i;
        slots_[i]->setPicture(index < pictures_.size() ? &pictures_[index] : nullptr);
    }
}
