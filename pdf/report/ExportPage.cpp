#include "pdf/report/ExportPage.h"

#include "imaging/JpegImage.h"
#include "imaging/Picture.h"

#include <cstdint>

namespace {

constexpr int kColumnLefts[3] = {20, 255, 490};
constexpr int kRowTops[4] = {48, 288, 528, 768};

}  // namespace

int ExportPage::slotLeft(int slot)
{
    return kColumnLefts[(slot - 1) % 3];
}

int ExportPage::slotTop(int slot)
{
    return kRowTops[(slot - 1) / 3];
}

ExportPage::ExportPage()
{
    PReport1.setFileName("default.pdf");
    PReport1.SetCreationDate(kStoredCreationDate);
    PReport1.setUseOutlines(false);

    PRPage1.setBounds(727, 291, 794, 1123);
    PRGridPanel1.setParent(&PRPage1);
    PRGridPanel1.setAlign(Alignment::alClient);
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        auto item = std::make_unique<TPRJpegImage>("PRJpegImage" + std::to_string(slot));
        item->setParent(&PRGridPanel1);
        item->setBounds(slotLeft(slot), slotTop(slot), kSlotSize, kSlotSize);
        item->setSharedImage(false);
        item->setStretch(true);
        item->setPrintable(true);
        slots_[slot - 1] = std::move(item);
    }
}

ExportPage::~ExportPage() = default;

void ExportPage::fillSlots(const Picture& result, int count)
{
    const Graphic* graphic = result.graphic();
    const auto* jpeg = dynamic_cast<const TJPEGImage*>(graphic);
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        ::Picture& picture = PRJpegImage(slot)->Picture();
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
    const std::int64_t days = (std::int64_t(moment.year) * 12 + moment.month) * 31 + moment.day;
    const auto base = static_cast<std::uint32_t>(((days * 24 + moment.hour) * 60 + moment.minute) * 60 + moment.second);
    for (int slot = 1; slot <= kSlotCount; ++slot)
        PRJpegImage(slot)->random().seed(base + static_cast<std::uint32_t>(slot));
}

void ExportPage::write(const std::string& fileName)
{
    PReport1.setFileName(fileName);
    PReport1.BeginDoc();
    PReport1.Print(&PRPage1);
    PReport1.EndDoc();
}
