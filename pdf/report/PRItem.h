#pragma once

#include "pdf/report/PRControl.h"

class TPRCanvas;

// A printable item on a report panel. The base prints nothing.
class TPRItem : public ReportControl {
public:
    explicit TPRItem(std::string name = {});

    std::string className() const override { return "TPRItem"; }
    // Accepts no parent or a report panel; on a grid panel the item goes on
    // its inner panel.
    void setParent(ReportControl* parent) override;

    bool Printable() const { return printable_; }
    void setPrintable(bool value) { printable_ = value; }

    // rect is the item's box on the page, in page pixels.
    virtual void Print(TPRCanvas* canvas, const Rect& rect);

private:
    bool printable_ = true;
};
