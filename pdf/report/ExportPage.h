#pragma once

#include "pdf/report/PRJpegImage.h"
#include "pdf/report/PRPanels.h"
#include "pdf/report/PReport.h"

#include <array>
#include <memory>
#include <string>

class Picture;

// The page of the PDF export: a report document and a 794 x 1123 report page
// whose grid panel holds twelve 217 x 217 JPEG slots, 3 across and 4 down,
// numbered row by row. It is never shown; only its geometry reaches the file.
class ExportPage {
public:
    static constexpr int kSlotCount = 12;
    static constexpr int kSlotSize = 217;
    // The document's stored creation date: 6 September 2009, 22:18:42.
    static constexpr DateTime kStoredCreationDate = 40062.9296554977;

    // Left and top of slot k (1 to 12) in the grid panel.
    static int slotLeft(int slot);
    static int slotTop(int slot);

    ExportPage();
    ~ExportPage();
    ExportPage(const ExportPage&) = delete;
    ExportPage& operator=(const ExportPage&) = delete;

    TPReport PReport1;
    TPRPage PRPage1{"PRPage1"};
    TPRGridPanel PRGridPanel1{"PRGridPanel1"};
    // Slot k (1 to 12) is PRJpegImage(k).
    TPRJpegImage* PRJpegImage(int slot) const { return slots_.at(slot - 1).get(); }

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

private:
    std::array<std::unique_ptr<TPRJpegImage>, kSlotCount> slots_;
};
