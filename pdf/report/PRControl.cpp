#include "pdf/report/PRControl.h"

#include "pdf/report/PRPanels.h"

#include <algorithm>

TPRControl::TPRControl(std::string name) : name_(std::move(name)) {}

TPRControl::~TPRControl()
{
    Detach();
    for (TPRControl* child : children_)
        child->parent_ = nullptr;
}

void TPRControl::Detach()
{
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    TPRControl* old = parent_;
    parent_ = nullptr;
    if (align_ != TAlign::alNone)
        old->Realign();
}

void TPRControl::SetParent(TPRControl* parent)
{
    AttachTo(parent);
}

void TPRControl::AttachTo(TPRControl* parent)
{
    if (parent == parent_)
        return;
    Detach();
    if (!parent)
        return;
    parent_ = parent;
    parent->children_.push_back(this);
    if (align_ != TAlign::alNone)
        parent->Realign();
}

void TPRControl::SetBounds(int left, int top, int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    const bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (resized)
        Realign();
    if (parent_ && align_ != TAlign::alNone)
        parent_->Realign();
}

void TPRControl::SetAlign(TAlign value)
{
    if (value == align_)
        return;
    align_ = value;
    if (parent_)
        parent_->Realign();
}

std::vector<TPRControl*> TPRControl::Controls() const
{
    std::vector<TPRControl*> ordered;
    ordered.reserve(children_.size());
    for (TPRControl* child : children_)
        if (!child->Windowed())
            ordered.push_back(child);
    for (TPRControl* child : children_)
        if (child->Windowed())
            ordered.push_back(child);
    return ordered;
}

void TPRControl::BringToFront()
{
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.push_back(this);
}

void TPRControl::SendToBack()
{
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.insert(siblings.begin(), this);
}

TPRPage* TPRControl::ParentPage() const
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
void TPRControl::Realign()
{
    if (aligning_)
        return;
    aligning_ = true;
    TRect area = AlignRect();
    const auto controls = Controls();
    for (TAlign pass : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        for (TPRControl* child : controls) {
            if (child->align_ != pass)
                continue;
            const int w = child->width_;
            const int h = child->height_;
            switch (pass) {
            case TAlign::alTop:
                child->SetBounds(area.left, area.top, area.width(), h);
                area.top += h;
                break;
            case TAlign::alBottom:
                child->SetBounds(area.left, area.bottom - h, area.width(), h);
                area.bottom -= h;
                break;
            case TAlign::alLeft:
                child->SetBounds(area.left, area.top, w, area.height());
                area.left += w;
                break;
            case TAlign::alRight:
                child->SetBounds(area.right - w, area.top, w, area.height());
                area.right -= w;
                break;
            case TAlign::alClient:
                child->SetBounds(area.left, area.top, area.width(), area.height());
                break;
            case TAlign::alNone:
                break;
            }
        }
    }
    aligning_ = false;
}
