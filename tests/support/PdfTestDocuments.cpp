#include "PdfTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace pdftest {

PdfDateTime FixedTime()
{
    return {2024, 1, 31, 12, 0, 0};
}

std::string Written(TPdfObject& object)
{
    PdfMemoryStream out;
    object.WriteTo(out);
    return out.bytes();
}

fs::path TestFolder(const std::string& name)
{
    const fs::path folder = fs::temp_directory_path() / ("corvelune-pdf-" + std::to_string(getpid())) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ToolRun Run(const std::string& command)
{
    static int serial = 0;
    const fs::path folder = TestFolder("runs-" + std::to_string(serial++));
    const std::string full = command + " >" + (folder / "out").string() + " 2>" + (folder / "err").string();
    const int status = std::system(full.c_str());
    ToolRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(folder / "out");
    run.err = ReadFile(folder / "err");
    fs::remove_all(folder);
    return run;
}

void CheckWithOutsideTools(const fs::path& file, const std::vector<std::string>& jpegs)
{
    const std::string path = "'" + file.string() + "'";
    const ToolRun qpdf = Run("qpdf --check " + path);
    EXPECT_EQ(qpdf.exitCode, 0) << qpdf.out << qpdf.err;

    const fs::path folder = file.parent_path();
    const ToolRun render = Run("pdftoppm -r 10 " + path + " '" + (folder / "page").string() + "'");
    EXPECT_EQ(render.exitCode, 0);
    EXPECT_EQ(render.err, "");

    if (jpegs.empty())
        return;
    const fs::path images = folder / "images";
    fs::create_directories(images);
    const ToolRun extract = Run("pdfimages -j " + path + " '" + (images / "img").string() + "'");
    EXPECT_EQ(extract.exitCode, 0) << extract.err;
    for (std::size_t i = 0; i < jpegs.size(); ++i) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%03zu.jpg", i);
        const fs::path extracted = images / ("img" + std::string(suffix));
        ASSERT_TRUE(fs::exists(extracted)) << extracted;
        EXPECT_TRUE(ReadFile(extracted) == jpegs[i]) << "image " << i << " differs";
    }
}

std::string SaveChecked(TPdfDoc& doc, const std::string& name, const std::vector<std::string>& jpegs)
{
    PdfMemoryStream out;
    doc.SaveToStream(out);
    const fs::path file = TestFolder(name) / (name + ".pdf");
    WriteFile(file, out.bytes());
    CheckWithOutsideTools(file, jpegs);
    return out.bytes();
}

std::string MakeJpeg(int width, int height, int quality)
{
    static int serial = 0;
    const fs::path folder = TestFolder("jpeg-" + std::to_string(serial++));
    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            ppm += static_cast<char>(x * 255 / (width > 1 ? width - 1 : 1));
            ppm += static_cast<char>(y * 255 / (height > 1 ? height - 1 : 1));
            ppm += static_cast<char>((x + y) % 256);
        }
    WriteFile(folder / "in.ppm", ppm);
    const ToolRun run = Run("cjpeg -dct float -baseline -quality " + std::to_string(quality) + " -outfile '" +
                            (folder / "out.jpg").string() + "' '" + (folder / "in.ppm").string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string jpeg = ReadFile(folder / "out.jpg");
    fs::remove_all(folder);
    return jpeg;
}

std::string PadJpeg(const std::string& jpeg, std::size_t size)
{
    // SOI, then a COM segment: marker FF FE and a two-byte length that
    // counts itself and the comment bytes.
    const std::size_t comment = size - jpeg.size() - 4;
    const std::size_t length = comment + 2;
    std::string padded = jpeg.substr(0, 2);
    padded += '\xFF';
    padded += '\xFE';
    padded += static_cast<char>(length >> 8);
    padded += static_cast<char>(length & 0xFF);
    padded.append(comment, 'x');
    padded += jpeg.substr(2);
    return padded;
}

}

namespace {

// Take the session's locale, as the program does through Qt, so that the
// French run really has a decimal comma in force.
const bool kLocaleTaken = std::setlocale(LC_ALL, "") != nullptr;

}
