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

    virtual std::string className() const { return "TControl"; }
    // Panels and pages are windowed controls; items are not.
    virtual bool windowed() const { return false; }

    const std::string& Name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    ReportControl* Parent() const { return parent_; }
    // Subclasses refuse parents they cannot live on; null detaches.
    virtual void setParent(ReportControl* parent);

    int left() const { return left_; }
    int top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void setBounds(int left, int top, int width, int height);
    void setLeft(int value) { setBounds(value, top_, width_, height_); }
    void setTop(int value) { setBounds(left_, value, width_, height_); }
    void setWidth(int value) { setBounds(left_, top_, value, height_); }
    void setHeight(int value) { setBounds(left_, top_, width_, value); }
    // The box in the parent's coordinates.
    Rect boundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }

    Alignment Align() const { return align_; }
    void setAlign(Alignment value);

    // The children in control order: the non-windowed ones (items) first, then
    // the windowed ones (panels), each group in stacking order.
    std::vector<ReportControl*> controls() const;
    void bringToFront();
    void sendToBack();

    // The report page this control lies on, through its chain of panels.
    virtual TPRPage* ParentPage() const;

    // Lays the aligned children out again.
    void realign();

protected:
    // The rectangle that aligned children share, in own coordinates.
    virtual Rect alignRect() const { return {0, 0, width_, height_}; }
    // Moves the control under a new parent without any check.
    void attachTo(ReportControl* parent);

private:
    void detach();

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
