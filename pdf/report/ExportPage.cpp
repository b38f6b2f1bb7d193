#include "pdf/report/ExportPage.h"

#include "imaging/JpegImage.h"

namespace {

// Left and top of each slot in the grid panel, slot 1 first.
constexpr std::array<std::array<int, 2>, ExportPage::kSlotCount> kSlotPositions{{
    {20, 48}, {255, 48}, {490, 48},
    {20, 288}, {255, 288}, {490, 288},
    {20, 528}, {255, 528}, {490, 528},
    {20, 768}, {255, 768}, {490, 768},
}};
constexpr int kSlotSize = 217;

// The page's stored creation date: 6 September 2009, 22:18:42.
constexpr DateTime kStoredCreationDate = 40062.9296554977;

}  // namespace

ExportPage::ExportPage()
{
    PReport1.setFileName("default.pdf");
    PReport1.SetCreationDate(kStoredCreationDate);
    PReport1.setUseOutlines(false);

    PRPage1.setBounds(727, 291, 794, 1123);
    PRGridPanel1.setParent(&PRPage1);
    PRGridPanel1.setAlign(Alignment::alClient);
    for (int k = 0; k < kSlotCount; ++k) {
        auto item = std::make_unique<TPRJpegImage>("PRJpegImage" + std::to_string(k + 1));
        item->setParent(&PRGridPanel1);
        item->setBounds(kSlotPositions[k][0], kSlotPositions[k][1], kSlotSize, kSlotSize);
        item->setSharedImage(false);
        item->setStretch(true);
        item->setPrintable(true);
        slots_[k] = std::move(item);
    }
}

void ExportPage::fillSlots(const Graphic* picture, int count)
{
    const auto* jpeg = dynamic_cast<const TJPEGImage*>(picture);
    for (int k = 0; k < kSlotCount; ++k) {
        Picture& slot = slots_[k]->Picture();
        if (k >= count || !picture) {
            slot.clear();
        } else if (jpeg) {
            auto copy = std::make_unique<TJPEGImage>();
            copy->assign(*jpeg);
            slot.setGraphic(std::move(copy));
        } else {
            slot.assignGraphic(picture);
        }
    }
}

void ExportPage::exportTo(const std::string& path)
{
    PReport1.setFileName(path);
    PReport1.BeginDoc();
    PReport1.Print(&PRPage1);
    PReport1.EndDoc();
}
