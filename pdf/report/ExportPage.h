#pragma once

#include "common/Placement.h"
#include "pdf/report/PRJpegImage.h"
#include "pdf/report/PRPanels.h"
#include "pdf/report/PReport.h"

#include "common/Paper.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Picture;

// The page of the PDF export: a report document and a 794 x 1123 report page
// (A4 at 96 pixels per inch) whose grid panel holds twelve 217 x 217 JPEG
// slots, 3 across and 4 down, numbered row by row. It is never shown; only
// its geometry reaches the file. Other papers and grids keep the page's
// margins, the space the slots leave around them and between them, and take
// the largest square slots that fit, the grid centred.
class ExportPage {
public:
    static constexpr int kSlotCount = 12;
    static constexpr int kSlotSize = 217;
    // The document's stored creation date: 6 September 2009, 22:18:42.
    static constexpr DateTime kStoredCreationDate = 40062.9296554977;

    explicit ExportPage(const Paper& paper = kPaperA4, int columns = 3, int rows = 4);
    ~ExportPage();
    ExportPage(const ExportPage&) = delete;
    ExportPage& operator=(const ExportPage&) = delete;

    TPReport PReport1;
    TPRPage PRPage1{"PRPage1"};
    TPRGridPanel PRGridPanel1{"PRGridPanel1"};
    // Slot k (1 to slotCount(), 12 on the export's own grid) is PRJpegImage(k).
    TPRJpegImage* PRJpegImage(int slot) const { return slots_.at(slot - 1).get(); }
    int slotCount() const { return static_cast<int>(slots_.size()); }
    // Left and top of slot k in the grid panel, and the slots' side.
    int slotLeft(int slot) const;
    int slotTop(int slot) const;
    int slotSide() const { return grid_.side; }

    // Slots 1 to count get a copy of the result picture, the others are
    // emptied. A JPEG copy shares the result's coded data, so the first slot
    // printed encodes it once for all.
    void fillSlots(const Picture& result, int count);

    // Dates and image names as if every export happened at one moment: the
    // document's dates show it, and each slot's image-name numbers come from
    // a generator seeded with it and the slot number (the local clock and a
    // clock-seeded generator otherwise). Two pages fixed at the same moment
    // write the same bytes for the same pictures.
    void fixTime(const PdfDateTime& moment);

    // Writes the page as a one-page PDF file: FileName becomes the path, then
    // BeginDoc, Print with the page, EndDoc.
    void write(const std::string& fileName);
    // The same with pageCount pages: before each page is printed, fillPage
    // is handed its number (from 0) to fill the slots.
    void write(const std::string& fileName, int pageCount, const std::function<void(int page)>& fillPage);

private:
    SlotGrid grid_;
    std::vector<std::unique_ptr<TPRJpegImage>> slots_;
};
