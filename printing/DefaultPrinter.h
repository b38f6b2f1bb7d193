#pragma once

#include <QString>

class QPrinter;
class TReport;

// Prints the report's one page on the system's default printer at high
// resolution, A4 portrait, one copy, the job named after the report title,
// without a dialog. With no default printer, or when the printing system does
// not take the job, it fails with an EPrinter that says so.
void printOnDefaultPrinter(TReport& report);

// Prints the report's page into a PDF file instead (no printing system
// needed), whole or not at all: a failure leaves an old file as it was.
void printToPdfFile(TReport& report, const QString& fileName);

// Applies the report's page and job settings to a printer and prints the
// page on it. Raises EPrinter when the printer cannot take the job.
void printOnPrinter(TReport& report, QPrinter& printer);
