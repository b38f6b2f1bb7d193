#pragma once

#include "printing/PrintImageAdapter.h"
#include "printing/Report.h"

#include <memory>
#include <vector>

// Contact sheets on paper: the N-up report's grid (3 x 4 or another) with a
// different picture in each slot, row by row, as many pages as the pictures
// need, the last one partly filled.
class TPrintReportSheet : public TReport {
public:
    TPrintReportSheet(int columns, int rows, int pixelsPerInch = screenPixelsPerInch());
    ~TPrintReportSheet() override;

    int slotCount() const { return static_cast<int>(slots_.size()); }
    // Slot k (1 to slotCount()).
    TPrintImageAdapter& slot(int number) { return *slots_.at(std::size_t(number - 1)); }

    // The pictures, in order; the report keeps its own copies.
    void setPictures(const std::vector<Picture>& pictures);

    int pageCount() const override;
    void preparePage(int page) override;

protected:
    void placeControls() override;

private:
    ReportBand& band_;
    int columns_;
    int rows_;
    std::vector<std::unique_ptr<TPrintImageAdapter>> slots_;
    std::vector<Picture> pictures_;
};
