#pragma once

#include "app/cli/CommandLine.h"

// Each command runs the code of the windows without them and returns the
// number of files that failed.

// Every file read as Ouvrir reads it and written as Enregistrer writes it.
int runJpegCommand(const CliRequest& request);
// The export window's PDF page: Convertir at the quality, then the export of
// the copies.
int runPdfCommand(const CliRequest& request);
// Contact sheets: the files one per slot of the export page's grid, as many
// pages as needed, into one PDF file written whole or not at all.
int runSheetCommand(const CliRequest& request);
// The N-up report of the converted picture, the single-image report of the
// source, or the sheets of the files, on the default printer or into a PDF
// file.
int runPrintCommand(const CliRequest& request);
// The information dialog's facts, one "caption: value" line each.
int runInfoCommand(const CliRequest& request);
