/*
 * Prints report pages as a tree: a page sizes the PDF page, fires its event and hands each child
 * panel its box, and panels pass boxes on to items and sub-panels, shifted from parent to page
 * coordinates. A grid panel keeps one inner panel the size of a cell and prints it again at every
 * cell. Column and row counts and page margins feed alignRect, so their setters realign the
 * children after a change.
 */
#include "pdf/report/PRPanels.h"

#include "common/Errors.h"
#include "common/Placement.h"
#include "pdf/PdfCanvas.h"
#include "pdf/report/PRItem.h"
#include "pdf/report/PReport.h"
#include "pdf/report/ReportGeometry.h"

namespace {

Rect offset(const Rect& rect, int dx, int dy)
{
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

}  // namespace

TPRPanel::TPRPanel(std::string name) : ReportControl(std::move(name))
{
    setBounds(0, 0, 185, 100);
}

void TPRPanel::Print(TPRCanvas* canvas, const Rect& rect)
{
    // Items come before panels in controls(), so sub-panels are drawn after the items and over
    // them.
    for (ReportControl* child : controls()) {
        const Rect box = offset(child->boundsRect(), rect.left, rect.top);
        if (auto* panel = dynamic_cast<TPRPanel*>(child))
            panel->Print(canvas, box);
        else if (auto* item = dynamic_cast<TPRItem*>(child); item && item->Printable())
            item->Print(canvas, box);
    }
}

TPRGridPanel::TPRGridPanel(std::string name) : TPRPanel(std::move(name))
{
    childPanel_ = std::make_unique<TPRChildPanel>();
    childPanel_->setAlign(Alignment::alClient);
    childPanel_->setParent(this);
}

// The inner panel dies with the grid's members, before the ReportControl base, so the parent it
// leaves still has its child list.
TPRGridPanel::~TPRGridPanel() = default;

void TPRGridPanel::setParent(ReportControl* parent)
{
    if (parent && !dynamic_cast<TPRPanel*>(parent) && !dynamic_cast<TPRPage*>(parent))
        throw Exception("TPRPage can not set on " + parent->className());
    attachTo(parent);
}

void TPRGridPanel::setColCount(int value)
{
    if (value == colCount_)
        return;
    if (!gridCountAccepted(Width(), value))
        throw Exception("invalid colcount");
    colCount_ = value;
    realign();
}

void TPRGridPanel::setRowCount(int value)
{
    if (value == rowCount_)
        return;
    if (!gridCountAccepted(Height(), value))
        throw Exception("invalid rowcount");
    rowCount_ = value;
    realign();
}

// Shrinks the shared area to the first cell, so the alClient inner panel takes one cell's size: a
// width of 185 in 3 columns gives 61.
Rect TPRGridPanel::alignRect() const
{
    Rect rect = TPRPanel::alignRect();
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
    const CellOrder order = printDirection_ == TPrintDirection::pdHorz ? CellOrder::RowByRow : CellOrder::ColumnByColumn;
    for (const GridCell& cell : gridCells(Width(), Height(), colCount_, rowCount_, order)) {
        const int left = rect.left + cell.dx;
        const int top = rect.top + cell.dy;
        const Rect box{left, top, left + childPanel_->Width(), top + childPanel_->Height()};
        // The same inner panel serves every cell, so a handler can change its items here before
        // they are drawn for this cell.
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
    setBounds(0, 0, 596, 842);
}

void TPRPage::setMargin(int& margin, int value)
{
    if (!marginAccepted(margin, value, Width()))
        return;
    margin = value;
    realign();
}

// A new 596 x 842 page with margins of 32 gives 33, 33, 563, 809.
Rect TPRPage::alignRect() const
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
    // Children that are not panels are passed over.
    for (ReportControl* child : controls())
        if (auto* panel = dynamic_cast<TPRPanel*>(child))
            panel->Print(canvas, child->boundsRect());
}
