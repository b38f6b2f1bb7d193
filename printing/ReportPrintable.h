#pragma once

#include <QColor>

class TReport;

// A size on a report in units of 0.1 mm; Left and Top are relative to the
// control's parent (a band, or the report page itself).
struct PrintableSize {
    long double Height = 0;
    long double Left = 0;
    long double Top = 0;
    long double Width = 0;
};

// Which sides of a control get an outline when printed.
struct FrameSides {
    bool drawTop = false;
    bool drawBottom = false;
    bool drawLeft = false;
    bool drawRight = false;
};

// A length in units of a control placed in pixels of a 96-ppi layout, to the
// three decimals the reports' stored places have (20 pixels are 52.917).
long double storedUnits(int pixels);

// A control of a report that prints itself on the report's printer canvas.
class TReportPrintable {
public:
    explicit TReportPrintable(TReport& report);
    virtual ~TReportPrintable() = default;
    TReportPrintable(const TReportPrintable&) = delete;
    TReportPrintable& operator=(const TReportPrintable&) = delete;

    // Sets the size and the pixel size that follows from it at the report's
    // screen resolution.
    void setSize(const PrintableSize& size);
    const PrintableSize& Size() const { return size_; }
    // Sets the bounds in screen pixels; the size in units follows.
    void setBounds(int left, int top, int width, int height);
    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }

    FrameSides Frame;
    QColor color() const { return color_; }

    TReport& parentReport() const { return report_; }

    // Prints the control, its parent lying at (OX, OY) on the page, in units.
    virtual void Print(int OX, int OY);

protected:
    // The outline sides selected in Frame.
    void printFrame(int OX, int OY);

private:
    TReport& report_;
    PrintableSize size_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    QColor color_ = Qt::white;
};
