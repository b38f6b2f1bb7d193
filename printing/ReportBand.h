#pragma once

#include <QColor>
#include <vector>

class TReportPrintable;

// The kinds of band this program's reports use.
enum class ReportBandType { rbPageHeader, rbDetail, rbPageFooter };

// A horizontal band of a report page, with the controls placed on it. The
// band does not own its controls; the report that declares them does.
struct ReportBand {
    ReportBandType bandType = ReportBandType::rbDetail;
    long double width = 0;   // units of 0.1 mm
    long double height = 0;
    QColor color = Qt::white;
    std::vector<TReportPrintable*> controls;
};
