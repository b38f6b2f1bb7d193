/*
 * Lays out and prints one report page: PrintOn publishes the canvas in canvas_, works out where
 * the bands go, and has their controls draw themselves, then the page controls. Print hands the
 * whole report to the default printer.
 */
#include "printing/QuickRep.h"

#include "printing/DefaultPrinter.h"
#include "printing/PrinterCanvas.h"
#include "printing/QRPrintable.h"

#include <QGuiApplication>
#include <QScreen>

int screenPixelsPerInch()
{
    // Screens need a QGuiApplication; with a plain QCoreApplication, or none, the result is 96.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const int dpi = static_cast<int>(roundHalfEven(screen->logicalDotsPerInch()));
            if (dpi > 0)
                return dpi;
        }
    }
    return 96;
}

TQuickRep::TQuickRep(int pixelsPerInch) : pixelsPerInch_(pixelsPerInch > 0 ? pixelsPerInch : 96) {}

TQuickRep::~TQuickRep() = default;

TQRBand& TQuickRep::addBand(TQRBandType type, long double width, long double height)
{
    auto band = std::make_unique<TQRBand>();
    band->BandType = type;
    band->Width = width;
    band->Height = height;
    // Each band has its own allocation, so the returned reference stays valid as more bands are
    // added.
    bands_.push_back(std::move(band));
    return *bands_.back();
}

void TQuickRep::PrintOn(TPrinterCanvas& canvas)
{
    // Clears canvas_ on leaving, also when a control throws, so no pointer to a finished canvas
    // remains.
    struct Scope {
        TPrinterCanvas*& slot;
        ~Scope() { slot = nullptr; }
    } scope{canvas_};
    canvas_ = &canvas;

    // One page: the page header and the detail band (printed once, the
    // report having no data) flow down from the top margin; the page footer
    // sits at the foot of the printable area.
    long double top = Page.TopMargin();
    // The type sets the order, not the order of addBand: a header of height 100 under a top margin
    // of 100 puts the detail band at 200.
    for (TQRBandType type : {TQRBandType::rbPageHeader, TQRBandType::rbDetail}) {
        for (const auto& band : bands_) {
            if (band->BandType != type)
                continue;
            printBand(*band, Page.LeftMargin(), top);
            top += band->Height;
        }
    }
    // Measured up from the bottom margin: on A4 with a margin of 100, a footer 52.917 high starts
    // at 2817.083.
    for (const auto& band : bands_) {
        if (band->BandType == TQRBandType::rbPageFooter)
            printBand(*band, Page.LeftMargin(), Page.Length() - Page.BottomMargin() - band->Height);
    }
    for (TQRPrintable* control : pageControls_)
        control->Print(0, 0);
}

void TQuickRep::printBand(const TQRBand& band, long double left, long double top)
{
    // Print takes whole units, so the band's origin is rounded once for all its controls.
    const int ox = static_cast<int>(roundHalfEven(left));
    const int oy = static_cast<int>(roundHalfEven(top));
    for (TQRPrintable* control : band.Controls)
        control->Print(ox, oy);
}

void TQuickRep::Print()
{
    printOnDefaultPrinter(*this);
}
