#pragma once

#include <QColor>
#include <vector>

class TReportPrintable;

// The kinds of band this program's reports use.
enum class ReportBandType { rbPageHeader, rbDetail, rbPageFooter };

// A horizontal band of a report page, with the controls placed on it. The
// band does not own its controls; the report that declares them does.
struct TReportBand {
    ReportBandType BandType = ReportBandType::rbDetail;
    long double Width = 0;   // units of 0.1 mm
    long double Height = 0;
    QColor Color = Qt::white;
    std::vector<TReportPrintable*> Controls;
};
