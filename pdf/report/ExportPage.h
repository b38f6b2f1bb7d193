#pragma once

#include "pdf/report/PRJpegImage.h"
#include "pdf/report/PRPanels.h"
#include "pdf/report/PReport.h"

#include <array>
#include <memory>
#include <string>

class Graphic;

// The export's report page: twelve JPEG slots of 217 x 217 pixels, three
// across and four down, on a page of 794 x 1123 pixels, and the report that
// prints it into a PDF file. The export window and any other program that
// makes the same file share it.
class ExportPage {
public:
    static constexpr int kSlotCount = 12;

    ExportPage();
    ExportPage(const ExportPage&) = delete;
    ExportPage& operator=(const ExportPage&) = delete;

    TPReport PReport1;
    TPRPage PRPage1{"PRPage1"};
    TPRGridPanel PRGridPanel1{"PRGridPanel1"};
    // Slot k (1 to 12) is PRJpegImage(k).
    TPRJpegImage* PRJpegImage(int slot) const { return slots_.at(slot - 1).get(); }

    // Slots 1 to count get a copy of the picture, the others are emptied; no
    // picture empties them all. Copies of a JPEG picture share its coded data,
    // so the first slot printed encodes it once for all.
    void fillSlots(const Graphic* picture, int count);
    // The report's three steps into the file at path: BeginDoc, Print of the
    // page, EndDoc, which writes the file whole or not at all.
    void exportTo(const std::string& path);

private:
    std::array<std::unique_ptr<TPRJpegImage>, kSlotCount> slots_;
};
