#pragma once

#include "printing/QRBand.h"
#include "printing/ReportPage.h"

#include <QString>
#include <memory>
#include <vector>

class TPrinterCanvas;
class TQRPrintable;

// The screen's logical pixels per inch (96 without a screen).
int screenPixelsPerInch();

// A report definition: page settings, bands and printable controls, printed
// as one page. Controls are declared by the derived report and placed either
// on a band or directly on the page.
class TQuickRep {
public:
    explicit TQuickRep(int pixelsPerInch = screenPixelsPerInch());
    virtual ~TQuickRep();
    TQuickRep(const TQuickRep&) = delete;
    TQuickRep& operator=(const TQuickRep&) = delete;

    TQRPage Page;
    TQRPrinterSettings PrinterSettings;
    QString ReportTitle;
    bool PrintIfEmpty = true;
    bool ShowProgress = false;
    int Zoom = 100;

    // The screen resolution at which the controls keep their pixel sizes.
    int PixelsPerInch() const { return pixelsPerInch_; }

    TQRBand& addBand(TQRBandType type, long double width, long double height);
    // Controls placed directly on the page, printed after the bands.
    void addPageControl(TQRPrintable& control) { pageControls_.push_back(&control); }

    // The canvas of the page being printed; null outside a print run.
    TPrinterCanvas* QRPrinter() const { return canvas_; }

    // Lays the one page out on the canvas: the detail band at the margins,
    // the page footer at the foot of the printable area, then the controls
    // placed directly on the page with offsets (0, 0).
    void PrintOn(TPrinterCanvas& canvas);

    // Prints the report at once on the system's default printer, without a
    // dialog. With no printer, nothing is printed and nothing is said.
    void Print();

private:
    void printBand(const TQRBand& band, long double left, long double top);

    int pixelsPerInch_;
    std::vector<std::unique_ptr<TQRBand>> bands_;
    std::vector<TQRPrintable*> pageControls_;
    TPrinterCanvas* canvas_ = nullptr;
};
