#pragma once

#include "common/Paper.h"
#include "printing/ReportBand.h"
#include "printing/PageSettings.h"

#include <QString>
#include <memory>
#include <vector>

class PrinterCanvas;
class TReportPrintable;

// The screen's logical pixels per inch (96 without a screen).
int screenPixelsPerInch();

// A report definition: page settings, bands and printable controls, printed
// as one page or more. Controls are declared by the derived report and placed
// either on a band or directly on the page, on A4 until laid out on another
// paper.
class TReport {
public:
    explicit TReport(int pixelsPerInch = screenPixelsPerInch());
    virtual ~TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    PageSettings page;
    JobSettings printerSettings;
    QString reportTitle;
    bool printIfEmpty = true;
    bool showProgress = false;
    int zoom = 100;

    // The screen resolution at which the controls keep their pixel sizes.
    int pixelsPerInch() const { return pixelsPerInch_; }

    const Paper& paper() const { return paper_; }
    // The page's size becomes the paper's, its margins stay, and the derived
    // report places its controls on it by its own rule (A4 gives back the
    // report's A4 places exactly).
    void layOutOn(const Paper& paper);
    // Chosen by the user: printing keeps it rather than follow the printer's
    // own paper.
    bool paperChosen = false;

    // The pages printed one after the other; before each, preparePage is
    // handed its number (from 0).
    virtual int pageCount() const { return 1; }
    virtual void preparePage(int /*page*/) {}

    ReportBand& addBand(ReportBandType type, long double width, long double height);
    // Controls placed directly on the page, printed after the bands.
    void addPageControl(TReportPrintable& control) { pageControls_.push_back(&control); }

    // The canvas of the page being printed; null outside a print run.
    PrinterCanvas* printerCanvas() const { return canvas_; }

    // Lays the one page out on the canvas: the detail band at the margins,
    // the page footer at the foot of the printable area, then the controls
    // placed directly on the page with offsets (0, 0).
    void printOn(PrinterCanvas& canvas);

protected:
    // Where the derived report's controls go on the page's paper.
    virtual void placeControls() {}

private:
    void printBand(const ReportBand& band, long double left, long double top);

    int pixelsPerInch_;
    Paper paper_ = kPaperA4;
    std::vector<std::unique_ptr<ReportBand>> bands_;
    std::vector<TReportPrintable*> pageControls_;
    PrinterCanvas* canvas_ = nullptr;
};
