#pragma once

#include "pdf/report/PRControl.h"

#include <functional>
#include <memory>

class TPRCanvas;
class TPRChildPanel;
class TPRGridPanel;
class TPRPage;

enum class TPrintDirection { pdHorz, pdVert };

using TPRPrintPageEvent = std::function<void(TPRPage* sender, TPRCanvas* canvas)>;
using TPRPrintPanelEvent = std::function<void(TPRGridPanel* sender, TPRCanvas* canvas, const Rect& rect)>;
using TPRPrintChildPanelEvent =
    std::function<void(TPRGridPanel* sender, TPRCanvas* canvas, int col, int row, const Rect& rect)>;

// A report panel: prints its items and sub-panels at their places.
class TPRPanel : public ReportControl {
public:
    explicit TPRPanel(std::string name = {});

    std::string className() const override { return "TPRPanel"; }
    bool windowed() const override { return true; }

    // rect is the panel's box on the page, in page pixels.
    virtual void Print(TPRCanvas* canvas, const Rect& rect);
};

// The inner panel of a grid panel, printed once per cell.
class TPRChildPanel : public TPRPanel {
public:
    using TPRPanel::TPRPanel;
    std::string className() const override { return "TPRChildPanel"; }
};

// A panel whose content, held by an inner panel one cell in size, is printed
// in every cell of a ColCount x RowCount grid.
class TPRGridPanel : public TPRPanel {
public:
    explicit TPRGridPanel(std::string name = {});
    ~TPRGridPanel() override;

    std::string className() const override { return "TPRGridPanel"; }
    // Accepts no parent, a report panel or a report page.
    void setParent(ReportControl* parent) override;

    TPRChildPanel* childPanel() const { return childPanel_.get(); }

    int ColCount() const { return colCount_; }
    void setColCount(int value);
    int RowCount() const { return rowCount_; }
    void setRowCount(int value);
    TPrintDirection PrintDirection() const { return printDirection_; }
    void setPrintDirection(TPrintDirection value) { printDirection_ = value; }

    TPRPrintPanelEvent BeforePrint;
    TPRPrintPanelEvent AfterPrint;
    TPRPrintChildPanelEvent BeforePrintChild;
    TPRPrintChildPanelEvent AfterPrintChild;

    void Print(TPRCanvas* canvas, const Rect& rect) override;

protected:
    Rect alignRect() const override;

private:
    std::unique_ptr<TPRChildPanel> childPanel_;
    int colCount_ = 1;
    int rowCount_ = 1;
    TPrintDirection printDirection_ = TPrintDirection::pdHorz;
};

// A report page of a given size in pixels; one PDF page when printed, with one
// PDF unit per pixel. Aligned children share the page less its margins and
// its 1-pixel frame.
class TPRPage : public ReportControl {
public:
    explicit TPRPage(std::string name = {});

    std::string className() const override { return "TPRPage"; }
    bool windowed() const override { return true; }
    TPRPage* ParentPage() const override { return nullptr; }

    int MarginTop() const { return marginTop_; }
    int MarginLeft() const { return marginLeft_; }
    int MarginRight() const { return marginRight_; }
    int MarginBottom() const { return marginBottom_; }
    // A value equal to the current one, negative, or not below Width div 2 is
    // ignored; all four margins are measured against the width.
    void setMarginTop(int value) { setMargin(marginTop_, value); }
    void setMarginLeft(int value) { setMargin(marginLeft_, value); }
    void setMarginRight(int value) { setMargin(marginRight_, value); }
    void setMarginBottom(int value) { setMargin(marginBottom_, value); }

    bool Visible() const { return visible_; }
    void setVisible(bool value) { visible_ = value; }

    TPRPrintPageEvent OnPrintPage;

    // Sizes the canvas's page to this page and prints the panels on it.
    void Print(TPRCanvas* canvas);

protected:
    Rect alignRect() const override;

private:
    void setMargin(int& margin, int value);

    int marginTop_ = 32;
    int marginLeft_ = 32;
    int marginRight_ = 32;
    int marginBottom_ = 32;
    bool visible_ = true;
};
