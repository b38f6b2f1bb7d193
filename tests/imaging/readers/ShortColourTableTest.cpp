// A bitmap whose pixels use indices past the end of its colour table, saved as
// Enregistrer saves it. Run under valgrind as well: drawing it must not read
// past the end of the table, and the JPEG file must hold black where the
// table says nothing, not whatever lay beyond it in memory.
#include "fixtures/BitmapWriter.h"
#include "imaging/Picture.h"
#include "imaging/Rendering.h"
#include "imaging/readers/PictureReaders.h"
#include "tests/support/JpegOracles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

constexpr QRgb kOnlyColour = qRgb(40, 90, 200);

// What the file's pixels stand for: index 0 the table's one colour, every
// other index black.
QImage expectedPixels(int width, int height)
{
    QImage pixels(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.setPixel(x, y, (y * width + x) % 256 == 0 ? kOnlyColour : qRgb(0, 0, 0));
    return pixels;
}

} // namespace

TEST(ShortColourTable, oneColourBitmapIsSavedWithBlackPastItsTable)
{
    for (const auto& [extension, width, height] : {std::tuple{"bmp", 16, 16}, std::tuple{"dib", 37, 9}}) {
        SCOPED_TRACE(extension);
        TempFolder folder;
        const std::string source = folder.file(std::string("one-colour.") + extension);
        writeFile(std::filesystem::path(source), fixtures::shortColourTableBitmap(width, height, {kOnlyColour}).toStdString());

        Picture picture;
        picture.setGraphic(readPictureFile(source));
        const std::string target = folder.file("saved.jpg");
        jpegOnWhite(picture, 80).saveToFile(target);

        EXPECT_EQ(QByteArray::fromStdString(readFile(std::filesystem::path(target))),
                  oracle::cjpeg(expectedPixels(width, height), 80));
    }
}
