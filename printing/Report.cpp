/*
 * Lays a report out on a paper and prints its bands and page controls on a canvas. The canvas is
 * held in canvas_ for the length of printOn, where controls fetch it through printerCanvas().
 * Bands are owned here, while controls are only pointed to and must outlive the printing.
 */
#include "printing/Report.h"

#include "printing/PrinterCanvas.h"
#include "printing/ReportPrintable.h"

#include <QGuiApplication>
#include <QScreen>

int screenPixelsPerInch()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const int dpi = static_cast<int>(roundHalfEven(screen->logicalDotsPerInch()));
            if (dpi > 0)
                return dpi;
        }
    }
    return 96;
}

// The resolution is a divisor in setBounds, so zero or less becomes 96.
TReport::TReport(int pixelsPerInch) : pixelsPerInch_(pixelsPerInch > 0 ? pixelsPerInch : 96) {}

TReport::~TReport() = default;

void TReport::layOutOn(const Paper& paper)
{
    paper_ = paper;
    // The page must have its new size before placeControls runs, as that may read it.
    page.values[3] = paper.width;
    page.values[1] = paper.length;
    placeControls();
}

ReportBand& TReport::addBand(ReportBandType type, long double width, long double height)
{
    auto band = std::make_unique<ReportBand>();
    band->bandType = type;
    band->width = width;
    band->height = height;
    bands_.push_back(std::move(band));
    return *bands_.back();
}

void TReport::printOn(PrinterCanvas& canvas)
{
    // Resets canvas_ on leaving, even when a control throws.
    struct Scope {
        PrinterCanvas*& slot;
        ~Scope() { slot = nullptr; }
    } scope{canvas_};
    canvas_ = &canvas;

    // One page: the page header and the detail band (printed once, the
    // report having no data) flow down from the top margin; the page footer
    // sits at the foot of the printable area.
    long double top = page.TopMargin();
    // Going by type first puts headers above details, whatever order the bands were added in.
    for (ReportBandType type : {ReportBandType::rbPageHeader, ReportBandType::rbDetail}) {
        for (const auto& band : bands_) {
            if (band->bandType != type)
                continue;
            printBand(*band, page.LeftMargin(), top);
            top += band->height;
        }
    }
    for (const auto& band : bands_) {
        if (band->bandType == ReportBandType::rbPageFooter)
            printBand(*band, page.LeftMargin(), page.Length() - page.BottomMargin() - band->height);
    }
    for (TReportPrintable* control : pageControls_)
        control->Print(0, 0);
}

void TReport::printBand(const ReportBand& band, long double left, long double top)
{
    // Only the offset handed on is rounded; the running top keeps its fractions, so rounding
    // errors do not add up from band to band.
    const int ox = static_cast<int>(roundHalfEven(left));
    const int oy = static_cast<int>(roundHalfEven(top));
    for (TReportPrintable* control : band.controls)
        control->Print(ox, oy);
}
