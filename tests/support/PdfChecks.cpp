/*
 * Judges PDF files by running qpdf, pdftoppm, pdfinfo and pdfimages through runTool and reading
 * what they print or write. checkPdfFile joins a structure check, a rendering of the pages and a
 * comparison of JPEG streams in one Check. Files the tools make go into a TempFolder local to each
 * function, so they are loaded into memory before it returns.
 */
#include "tests/support/PdfChecks.h"

#include "tests/support/OutsideTool.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <cstdio>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    // On blank text both searches give npos, so testing the first is enough.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            all.push_back(line);
    return all;
}

} // namespace

Check checkPdfFile(const std::string& pdf, const std::vector<std::string>& jpegs)
{
    Check check;
    const ToolRun qpdf = runTool({"qpdf", "--check", pdf});
    if (qpdf.exitCode != 0)
        check += Check::fail("qpdf --check exits " + std::to_string(qpdf.exitCode) + ": " + qpdf.out + qpdf.err);

    const TempFolder pages;
    // The rendered pages are thrown away; only the exit code and the messages count, so 10 dpi is
    // enough.
    const ToolRun render = runTool({"pdftoppm", "-r", "10", pdf, pages.file("page")});
    if (render.exitCode != 0 || !render.err.empty())
        check += Check::fail("pdftoppm exits " + std::to_string(render.exitCode) + ": " + render.err);

    if (jpegs.empty())
        return check;
    const std::vector<std::string> extracted = extractedJpegs(pdf);
    // Only as many images as were given are compared, so further ones in the PDF do not fail the
    // check.
    for (std::size_t i = 0; i < jpegs.size(); ++i) {
        if (i >= extracted.size())
            check += Check::fail("pdfimages gives no image " + std::to_string(i));
        else if (extracted[i] != jpegs[i])
            check += Check::fail("image " + std::to_string(i) + " differs");
    }
    return check;
}

std::string pdfInfoValue(const std::string& pdf, const std::string& key)
{
    const ToolRun info = runTool({"pdfinfo", pdf});
    if (info.exitCode != 0)
        return {};
    // The colon is part of the match, so the key Page does not find the Pages line. "Pages:   3"
    // gives "3".
    for (const std::string& line : lines(info.out))
        if (line.rfind(key + ':', 0) == 0)
            return trimmed(line.substr(key.size() + 1));
    return {};
}

QString pdfInfoValue(const QString& pdf, const QString& key)
{
    return QString::fromStdString(pdfInfoValue(pdf.toStdString(), key.toStdString()));
}

std::vector<std::string> pdfImageList(const std::string& pdf)
{
    const ToolRun list = runTool({"pdfimages", "-list", pdf});
    std::vector<std::string> images = lines(list.out);
    // The minimum keeps the erase in range when the tool fails and prints fewer than two lines.
    images.erase(images.begin(), images.begin() + std::min<std::size_t>(2, images.size()));
    return images;
}

std::vector<std::string> extractedJpegs(const std::string& pdf)
{
    const TempFolder images;
    runTool({"pdfimages", "-j", pdf, images.file("img")});
    std::vector<std::string> jpegs;
    // Numbering starts at 000 and stops at the first missing name. An image that pdfimages saves
    // in another format takes a number without a .jpg, so it ends the list too.
    for (int i = 0;; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "img-%03d.jpg", i);
        if (!fs::exists(images.path() / name))
            return jpegs;
        jpegs.push_back(readFile(images.path() / name));
    }
}

QImage renderFirstPage(const QString& pdf, int dpi)
{
    return renderPage(pdf, dpi, 1);
}

QImage renderPage(const QString& pdf, int dpi, int page)
{
    const TempFolder folder;
    const std::string prefix = folder.file("page");
    const std::string number = std::to_string(page);
    // With -singlefile the tool adds no page number to the name, so the result is exactly the
    // prefix plus .png.
    const ToolRun render = runTool({"pdftoppm", "-r", std::to_string(dpi), "-f", number, "-l", number, "-singlefile",
                                    "-png", pdf.toStdString(), prefix});
    if (render.exitCode != 0)
        return {};
    return QImage(QString::fromStdString(prefix + ".png"));
}
