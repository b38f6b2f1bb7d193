/*
 * Builds the export page, fills its slots with pictures and prints it to a PDF file. The
 * constructor nests page, grid panel and slots and works out the grid once; slotLeft and slotTop
 * then read from it. The slots change between prints, but one page object serves for the whole
 * document. For repeatable output, fixTime has to run before write.
 */
#include "pdf/report/ExportPage.h"

#include "common/Errors.h"
#include "imaging/JpegImage.h"
#include "imaging/Picture.h"

#include <cstdint>

namespace {

// Around and between the slots in the grid panel: on A4 this puts 3 x 4
// slots of 217 at the lefts 20, 255, 490 and the tops 48, 288, 528, 768.
constexpr SlotFrame kSlotFrame{.left = 20, .top = 48, .right = 20, .bottom = 72, .columnGap = 18, .rowGap = 23};

}  // namespace

int ExportPage::slotLeft(int slot) const
{
    // Slots count from 1, row by row. With three columns, slot 5 gives 4 % 3 = 1 here and 4 / 3 =
    // 1 in slotTop: second column, second row, at 255, 288 on A4.
    return grid_.lefts.at(std::size_t(slot - 1) % grid_.lefts.size());
}

int ExportPage::slotTop(int slot) const
{
    return grid_.tops.at(std::size_t(slot - 1) / grid_.lefts.size());
}

ExportPage::ExportPage(const Paper& paper, int columns, int rows)
{
    PReport1.setFileName("default.pdf");
    PReport1.SetCreationDate(kStoredCreationDate);
    PReport1.setUseOutlines(false);

    PRPage1.setBounds(727, 291, paperPixels(paper.width), paperPixels(paper.length));
    PRGridPanel1.setParent(&PRPage1);
    PRGridPanel1.setAlign(Alignment::alClient);
    // The panel must have been aligned to the page by now, since its size decides the side of the
    // slots.
    grid_ = squareSlotGrid(PRGridPanel1.Width(), PRGridPanel1.Height(), columns, rows, kSlotFrame);
    if (grid_.side < 1)
        throw EInvalidOperation("Grille trop grande pour la page : " + std::to_string(columns) + "x"
                                + std::to_string(rows));
    for (int slot = 1; slot <= columns * rows; ++slot) {
        auto item = std::make_unique<TPRJpegImage>("PRJpegImage" + std::to_string(slot));
        item->setParent(&PRGridPanel1);
        item->setBounds(slotLeft(slot), slotTop(slot), grid_.side, grid_.side);
        item->setSharedImage(false);
        item->setStretch(true);
        item->setPrintable(true);
        slots_.push_back(std::move(item));
    }
}

ExportPage::~ExportPage() = default;

void ExportPage::fillSlots(const Picture& result, int count)
{
    const Graphic* graphic = result.graphic();
    const auto* jpeg = dynamic_cast<const TJPEGImage*>(graphic);
    for (int slot = 1; slot <= slotCount(); ++slot) {
        ::Picture& picture = PRJpegImage(slot)->Picture();
        // Clearing the surplus slots matters when pages are refilled: a last page with fewer
        // pictures would otherwise repeat those of the page before.
        if (slot > count || !graphic) {
            picture.clear();
        } else if (jpeg) {
            auto copy = std::make_unique<TJPEGImage>();
            copy->assign(*jpeg);
            picture.setGraphic(std::move(copy));
        } else {
            picture.assignGraphic(graphic);
        }
    }
}

void ExportPage::fixTime(const PdfDateTime& moment)
{
    PReport1.setClock([moment] { return moment; });
    // Not a calendar day count, but months of 31 days keep different dates apart. The seconds are
    // computed in 64 bits and then cut to 32 for the seed, and adding the slot number gives
    // neighbouring slots different seeds.
    const std::int64_t days = (std::int64_t(moment.year) * 12 + moment.month) * 31 + moment.day;
    const auto base = static_cast<std::uint32_t>(((days * 24 + moment.hour) * 60 + moment.minute) * 60 + moment.second);
    for (int slot = 1; slot <= slotCount(); ++slot)
        PRJpegImage(slot)->random().seed(base + static_cast<std::uint32_t>(slot));
}

void ExportPage::write(const std::string& fileName)
{
    write(fileName, 1, {});
}

void ExportPage::write(const std::string& fileName, int pageCount, const std::function<void(int page)>& fillPage)
{
    PReport1.setFileName(fileName);
    PReport1.BeginDoc();
    for (int page = 0; page < pageCount; ++page) {
        // Without a callback, the page is printed with whatever the slots already hold.
        if (fillPage)
            fillPage(page);
        PReport1.Print(&PRPage1);
    }
    PReport1.EndDoc();
}
