#pragma once

#include "pdf/PdfDoc.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pdftest {

// 31 January 2024, 12:00:00: the clock of every document in the tests.
PdfDateTime FixedTime();

// What an object writes through WriteTo.
std::string Written(TPdfObject& object);

// A fresh folder for the files of one test.
std::filesystem::path TestFolder(const std::string& name);

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};
// Runs a shell command, collecting its output and error text.
ToolRun Run(const std::string& command);

// Saves the document and makes the outside tools check the file: qpdf
// --check exits 0, pdftoppm renders it with nothing on stderr, and pdfimages
// -j gives back the given JPEG data streams in order, byte for byte.
std::string SaveChecked(TPdfDoc& doc, const std::string& name, const std::vector<std::string>& jpegs = {});

// Checks a file already written.
void CheckWithOutsideTools(const std::filesystem::path& file, const std::vector<std::string>& jpegs = {});

// A JPEG of a colour gradient made by cjpeg (float DCT, baseline).
std::string MakeJpeg(int width, int height, int quality = 75);

// The same JPEG with a comment segment after its start marker, so that it
// is exactly `size` bytes long.
std::string PadJpeg(const std::string& jpeg, std::size_t size);

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

}
