#pragma once

#include <QString>

// The title of both print reports, which names their print jobs.
inline const QString kPrintReportTitle = QStringLiteral(" Aperçu avant impression");
