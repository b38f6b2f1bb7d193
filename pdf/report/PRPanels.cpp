#include "pdf/report/PRPanels.h"

#include "common/Errors.h"
#include "pdf/PdfCanvas.h"
#include "pdf/report/PRItem.h"
#include "pdf/report/PReport.h"
#include "pdf/report/ReportGeometry.h"

namespace {

Rect Offset(const Rect& rect, int dx, int dy)
{
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

}  // namespace

TPRPanel::TPRPanel(std::string name) : ReportControl(std::move(name))
{
    SetBounds(0, 0, 185, 100);
}

void TPRPanel::Print(TPRCanvas* canvas, const Rect& rect)
{
    for (ReportControl* child : Controls()) {
        const Rect box = Offset(child->BoundsRect(), rect.left, rect.top);
        if (auto* panel = dynamic_cast<TPRPanel*>(child))
            panel->Print(canvas, box);
        else if (auto* item = dynamic_cast<TPRItem*>(child); item && item->Printable())
            item->Print(canvas, box);
    }
}

TPRGridPanel::TPRGridPanel(std::string name) : TPRPanel(std::move(name))
{
    childPanel_ = std::make_unique<TPRChildPanel>();
    childPanel_->SetAlign(Alignment::alClient);
    childPanel_->SetParent(this);
}

TPRGridPanel::~TPRGridPanel() = default;

void TPRGridPanel::SetParent(ReportControl* parent)
{
    if (parent && !dynamic_cast<TPRPanel*>(parent) && !dynamic_cast<TPRPage*>(parent))
        throw Exception("TPRPage can not set on " + parent->ClassName());
    AttachTo(parent);
}

void TPRGridPanel::SetColCount(int value)
{
    if (value == colCount_)
        return;
    if (!GridCountAccepted(Width(), value))
        throw Exception("invalid colcount");
    colCount_ = value;
    Realign();
}

void TPRGridPanel::SetRowCount(int value)
{
    if (value == rowCount_)
        return;
    if (!GridCountAccepted(Height(), value))
        throw Exception("invalid rowcount");
    rowCount_ = value;
    Realign();
}

Rect TPRGridPanel::AlignRect() const
{
    Rect rect = TPRPanel::AlignRect();
    if (colCount_ > 1)
        rect.right = rect.left + rect.width() / colCount_;
    if (rowCount_ > 1)
        rect.bottom = rect.top + rect.height() / rowCount_;
    return rect;
}

void TPRGridPanel::Print(TPRCanvas* canvas, const Rect& rect)
{
    if (BeforePrint)
        BeforePrint(this, canvas, rect);
    for (const GridCell& cell : GridCells(Width(), Height(), colCount_, rowCount_, printDirection_)) {
        const int left = rect.left + cell.dx;
        const int top = rect.top + cell.dy;
        const Rect box{left, top, left + childPanel_->Width(), top + childPanel_->Height()};
        if (BeforePrintChild)
            BeforePrintChild(this, canvas, cell.col, cell.row, box);
        childPanel_->Print(canvas, box);
        if (AfterPrintChild)
            AfterPrintChild(this, canvas, cell.col, cell.row, box);
    }
    if (AfterPrint)
        AfterPrint(this, canvas, rect);
}

TPRPage::TPRPage(std::string name) : ReportControl(std::move(name))
{
    SetBounds(0, 0, 596, 842);
}

void TPRPage::SetMargin(int& margin, int value)
{
    if (!MarginAccepted(margin, value, Width()))
        return;
    margin = value;
    Realign();
}

Rect TPRPage::AlignRect() const
{
    // The margins, then the raised 1-pixel frame.
    return {marginLeft_ + 1, marginTop_ + 1, Width() - marginRight_ - 1, Height() - marginBottom_ - 1};
}

void TPRPage::Print(TPRCanvas* canvas)
{
    canvas->PdfCanvas->SetPageHeight(Height());
    canvas->PdfCanvas->SetPageWidth(Width());
    if (OnPrintPage)
        OnPrintPage(this, canvas);
    for (ReportControl* child : Controls())
        if (auto* panel = dynamic_cast<TPRPanel*>(child))
            panel->Print(canvas, child->BoundsRect());
}
