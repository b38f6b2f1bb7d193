// Saves a one-page document holding twelve image objects of 5 MB each into
// a file, and copies the same image bytes into another file, in the same
// run. Prints the median times and their ratio (save / copy).

#include "pdf/PdfDoc.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kImages = 12;
constexpr std::size_t kImageBytes = 5u * 1024u * 1024u;
constexpr int kRuns = 7;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::unique_ptr<TPdfImage> Image(TPdfXref* xref, std::string data)
{
    auto image = std::make_unique<TPdfImage>(xref);
    image->Data() = std::move(data);
    auto& a = image->Attributes();
    a.Put("Type", std::make_unique<TPdfName>("XObject"));
    a.Put("Subtype", std::make_unique<TPdfName>("Image"));
    a.Put("ColorSpace", std::make_unique<TPdfName>("DeviceRGB"));
    a.Put("Width", std::make_unique<TPdfNumber>(2000));
    a.Put("Height", std::make_unique<TPdfNumber>(1500));
    a.Put("BitsPerComponent", std::make_unique<TPdfNumber>(8));
    a.LookupArray("Filter")->Append(std::make_unique<TPdfName>("DCTDecode"));
    return image;
}

}

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path();
    const std::string pdfPath = (folder / "corvelune-bench.pdf").string();
    const std::string copyPath = (folder / "corvelune-bench.bin").string();

    std::mt19937_64 random(42);
    std::vector<std::string> payloads(kImages);
    for (std::string& payload : payloads) {
        payload.resize(kImageBytes);
        for (std::size_t i = 0; i + 8 <= payload.size(); i += 8) {
            const std::uint64_t value = random();
            std::memcpy(payload.data() + i, &value, 8);
        }
    }

    TPdfDoc doc;
    doc.StartDocument();
    doc.AddPage();
    for (int i = 0; i < kImages; ++i) {
        const std::string name = "Img" + std::to_string(i + 1);
        doc.AddImage(name, Image(doc.Xref(), payloads[static_cast<std::size_t>(i)]));
        doc.GetCanvas()->DrawXObject(name, 10.0f * static_cast<float>(i), 20, 217, 163);
    }

    std::vector<double> saves;
    std::vector<double> copies;
    for (int run = 0; run < kRuns; ++run) {
        {
            const auto start = Clock::now();
            PdfFileStream out(pdfPath);
            doc.SaveToStream(out);
            out.close();
            saves.push_back(Seconds(Clock::now() - start));
        }
        {
            const auto start = Clock::now();
            std::FILE* file = std::fopen(copyPath.c_str(), "wb");
            if (!file)
                return 1;
            for (const std::string& payload : payloads)
                std::fwrite(payload.data(), 1, payload.size(), file);
            std::fclose(file);
            copies.push_back(Seconds(Clock::now() - start));
        }
    }

    const double save = Median(saves);
    const double copy = Median(copies);
    std::printf("pdf bytes %ju, copy bytes %ju\n", static_cast<std::uintmax_t>(std::filesystem::file_size(pdfPath)),
                static_cast<std::uintmax_t>(std::filesystem::file_size(copyPath)));
    std::printf("save %.1f ms, copy %.1f ms, ratio %.2f (median of %d)\n", save * 1000, copy * 1000, save / copy,
                kRuns);
    std::filesystem::remove(pdfPath);
    std::filesystem::remove(copyPath);
    return 0;
}
