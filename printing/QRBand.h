#pragma once

#include <QColor>
#include <vector>

class TQRPrintable;

// The kinds of band this program's reports use.
enum class TQRBandType { rbPageHeader, rbDetail, rbPageFooter };

// A horizontal band of a report page, with the controls placed on it. The
// band does not own its controls; the report that declares them does.
struct TQRBand {
    TQRBandType BandType = TQRBandType::rbDetail;
    long double Width = 0;   // units of 0.1 mm
    long double Height = 0;
    QColor Color = Qt::white;
    std::vector<TQRPrintable*> Controls;
};
