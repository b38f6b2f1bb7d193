/*
 * Attaches report items to panels only, rejecting pages and other controls, and gives them a
 * starting size.
 */
#include "pdf/report/PRItem.h"

#include "common/Errors.h"
#include "pdf/report/PRPanels.h"

TPRItem::TPRItem(std::string name) : ReportControl(std::move(name))
{
    setBounds(0, 0, 100, 30);
}

void TPRItem::setParent(ReportControl* parent)
{
    if (parent && !dynamic_cast<TPRPanel*>(parent))
        throw Exception("this component must set on TPRPanel");
    // Parent() then reports the inner panel, not the grid.
    if (auto* grid = dynamic_cast<TPRGridPanel*>(parent))
        parent = grid->childPanel();
    attachTo(parent);
}

void TPRItem::Print(TPRCanvas*, const Rect&) {}
