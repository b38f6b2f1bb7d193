#pragma once

#include "common/Geometry.h"

#include <string>
#include <vector>

class TPRPage;

// How a control is laid out inside its parent's area for aligned children.
enum class Alignment { alNone, alTop, alBottom, alLeft, alRight, alClient };

// A layout object of a report page: a name, a parent, a box in pixels in its
// parent's coordinates, a stacking order among its siblings and an alignment.
// Parents do not own their children; each control is owned by whoever made it
// and leaves its parent when it is destroyed.
class ReportControl {
public:
    explicit ReportControl(std::string name = {});
    virtual ~ReportControl();
    ReportControl(const ReportControl&) = delete;
    ReportControl& operator=(const ReportControl&) = delete;

    virtual std::string ClassName() const { return "TControl"; }
    // Panels and pages are windowed controls; items are not.
    virtual bool Windowed() const { return false; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    ReportControl* Parent() const { return parent_; }
    // Subclasses refuse parents they cannot live on; null detaches.
    virtual void SetParent(ReportControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    // The box in the parent's coordinates.
    Rect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }

    Alignment Align() const { return align_; }
    void SetAlign(Alignment value);

    // The children in control order: the non-windowed ones (items) first, then
    // the windowed ones (panels), each group in stacking order.
    std::vector<ReportControl*> Controls() const;
    void BringToFront();
    void SendToBack();

    // The report page this control lies on, through its chain of panels.
    virtual TPRPage* ParentPage() const;

    // Lays the aligned children out again.
    void Realign();

protected:
    // The rectangle that aligned children share, in own coordinates.
    virtual Rect AlignRect() const { return {0, 0, width_, height_}; }
    // Moves the control under a new parent without any check.
    void AttachTo(ReportControl* parent);

private:
    void Detach();

    std::string name_;
    ReportControl* parent_ = nullptr;
    std::vector<ReportControl*> children_;  // stacking order
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    Alignment align_ = Alignment::alNone;
    bool aligning_ = false;
};
