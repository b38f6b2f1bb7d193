#pragma once

#include "tests/support/Check.h"

#include <QImage>
#include <QString>

#include <string>
#include <vector>

// A PDF file as the outside tools see it: qpdf --check exits 0, pdftoppm
// renders every page with nothing on its standard error, and pdfimages -j
// gives back the given JPEG data streams first, in order, byte for byte.
Check checkPdfFile(const std::string& pdf, const std::vector<std::string>& jpegs = {});

// The value pdfinfo gives for a key ("Pages", "Page size", "Title"); empty
// when it has none or fails.
std::string pdfInfoValue(const std::string& pdf, const std::string& key);
QString pdfInfoValue(const QString& pdf, const QString& key);

// The lines of pdfimages -list, its two heading lines left out: one a drawn image.
std::vector<std::string> pdfImageList(const std::string& pdf);

// The data streams of the JPEG images that pdfimages -j takes out, in order.
std::vector<std::string> extractedJpegs(const std::string& pdf);

// The first page rendered by pdftoppm at `dpi`; null when it fails.
QImage renderFirstPage(const QString& pdf, int dpi);
// Page `page` (from 1) the same way.
QImage renderPage(const QString& pdf, int dpi, int page);
