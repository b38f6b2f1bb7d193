#pragma once

#include "tests/support/Check.h"

#include "pdf/PdfDoc.h"

#include <memory>
#include <string>
#include <vector>

// 31 January 2024, 12:00:00: the clock of every document in the tests.
PdfDateTime fixedTime();

// What an object writes through WriteTo.
std::string written(TPdfObject& object);

// An image XObject as the JPEG creator makes it, holding `data`.
std::unique_ptr<TPdfImage> jpegXObject(TPdfXref* xref, const std::string& data, int width, int height);

// A document saved into memory and written to `<name>.pdf`, with what the
// outside tools said of that file (checkPdfFile).
struct SavedPdf {
    std::string bytes;
    Check check;
};
SavedPdf saveChecked(TPdfDoc& doc, const std::string& name, const std::vector<std::string>& jpegs = {});
