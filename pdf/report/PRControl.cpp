/*
 * Keeps the tree of report controls and lays out aligned children inside their parent. Parent and
 * child hold plain pointers to each other, and attaching, detaching and destroying keep both sides
 * in step. Changes to size, alignment or parent lead to realign, which calls setBounds on the
 * children and so passes the layout down the tree. The child list also records stacking, with the
 * front at its end.
 */
#include "pdf/report/PRControl.h"

#include "pdf/report/PRPanels.h"

#include <algorithm>

ReportControl::ReportControl(std::string name) : name_(std::move(name)) {}

ReportControl::~ReportControl()
{
    // Leaving the parent comes first, so it keeps no pointer to a dying control. The children are
    // not owned: they survive without a parent.
    detach();
    for (ReportControl* child : children_)
        child->parent_ = nullptr;
}

void ReportControl::detach()
{
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    ReportControl* old = parent_;
    parent_ = nullptr;
    // An unaligned control took no space from its siblings, so its departure moves nothing.
    if (align_ != Alignment::alNone)
        old->realign();
}

void ReportControl::setParent(ReportControl* parent)
{
    attachTo(parent);
}

void ReportControl::attachTo(ReportControl* parent)
{
    if (parent == parent_)
        return;
    // The old parent closes the gap before the new one lays out. The control joins the end of the
    // new list, in front of its siblings.
    detach();
    if (!parent)
        return;
    parent_ = parent;
    parent->children_.push_back(this);
    if (align_ != Alignment::alNone)
        parent->realign();
}

void ReportControl::setBounds(int left, int top, int width, int height)
{
    // Layout can ask for a negative size when aligned siblings use up the area; it becomes 0.
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Stopping on unchanged bounds keeps a settled layout from being worked out again.
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    const bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // A pure move skips this, as the children's layout depends on the size alone.
    if (resized)
        realign();
    if (parent_ && align_ != Alignment::alNone)
        parent_->realign();
}

void ReportControl::setAlign(Alignment value)
{
    if (value == align_)
        return;
    align_ = value;
    // This is needed for alNone too: the control keeps its bounds, but the space it held goes back
    // to its siblings.
    if (parent_)
        parent_->realign();
}

// Windowed children come after the others whatever their place in the list; within each group the
// list order holds. realign uses this order too, so it decides which of two top-aligned children
// lies nearer the edge.
std::vector<ReportControl*> ReportControl::controls() const
{
    std::vector<ReportControl*> ordered;
    ordered.reserve(children_.size());
    for (ReportControl* child : children_)
        if (!child->windowed())
            ordered.push_back(child);
    for (ReportControl* child : children_)
        if (child->windowed())
            ordered.push_back(child);
    return ordered;
}

void ReportControl::bringToFront()
{
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.push_back(this);
}

void ReportControl::sendToBack()
{
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.insert(siblings.begin(), this);
}

// Climbs through nested panels until a page is the direct parent. A parent of another kind, or
// none, ends the search with null.
TPRPage* ReportControl::ParentPage() const
{
    if (auto* page = dynamic_cast<TPRPage*>(parent_))
        return page;
    if (dynamic_cast<TPRPanel*>(parent_))
        return parent_->ParentPage();
    return nullptr;
}

// Top-aligned children stack from the top edge, bottom-aligned ones from the
// bottom, then left and right ones share what is left, and client-aligned
// ones fill the rest.
void ReportControl::realign()
{
    // Each setBounds below calls back into this parent's realign; the flag turns those calls away
    // so a pass is not restarted halfway.
    if (aligning_)
        return;
    aligning_ = true;
    Rect area = alignRect();
    const auto children = controls();
    // The order of passes decides who gets the corners. In a 100 x 100 area, a top child 20 high
    // spans the full 100, a left child 30 wide gets 30 x 80 below it, and a client child the
    // remaining 70 x 80 at 30, 20.
    for (Alignment pass : {Alignment::alTop, Alignment::alBottom, Alignment::alLeft, Alignment::alRight, Alignment::alClient}) {
        for (ReportControl* child : children) {
            if (child->align_ != pass)
                continue;
            const int w = child->width_;
            const int h = child->height_;
            switch (pass) {
            case Alignment::alTop:
                child->setBounds(area.left, area.top, area.width(), h);
                area.top += h;
                break;
            case Alignment::alBottom:
                child->setBounds(area.left, area.bottom - h, area.width(), h);
                area.bottom -= h;
                break;
            case Alignment::alLeft:
                child->setBounds(area.left, area.top, w, area.height());
                area.left += w;
                break;
            case Alignment::alRight:
                child->setBounds(area.right - w, area.top, w, area.height());
                area.right -= w;
                break;
            case Alignment::alClient:
                // The area is not reduced here, so several client-aligned children cover the same
                // rectangle.
                child->setBounds(area.left, area.top, area.width(), area.height());
                break;
            case Alignment::alNone:
                break;
            }
        }
    }
    aligning_ = false;
}
