#pragma once

#include "common/Paper.h"

#include <QString>

class QPrinter;
class QPrinterInfo;
class TReport;

// Prints the report's pages on the system's default printer at high
// resolution, portrait, one copy, the job named after the report title,
// without a dialog. Unless the report's paper was chosen, the report is laid
// out first on the printer's default paper (nothing changes on an A4
// printer). With no default printer, or when the printing system does not
// take the job, it fails with an EPrinter that says so.
void printOnDefaultPrinter(TReport& report);

// The printer's default paper, portrait; A4 when it names none.
Paper printerPaper(const QPrinterInfo& info);

// Prints the report's pages into a PDF file instead (no printing system
// needed), whole or not at all: a failure leaves an old file as it was.
void printToPdfFile(TReport& report, const QString& fileName);

// Applies the report's page and job settings to a printer and prints the
// pages on it. Raises EPrinter when the printer cannot take the job.
void printOnPrinter(TReport& report, QPrinter& printer);
