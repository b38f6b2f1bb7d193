// The ImageMagick front end: its libraries come with the first picture that
// needs them, not with the program.
#include "common/Errors.h"
#include "imaging/ReaderErrors.h"
#include "imaging/readers/MagickPicture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

bool mapped(const std::string& library)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(library) != std::string::npos)
            return true;
    return false;
}

TEST(MagickModule, LoadedOnTheFirstPictureThatNeedsIt)
{
    ASSERT_FALSE(mapped("libMagickCore")) << "ImageMagick is loaded before any picture needs it";

    // A plain-text portable bitmap, one of the kinds only ImageMagick reads here.
    const QImage image = decodeWithMagick(QByteArray("P1\n3 2\n1 0 1\n0 1 0\n"), "PBM");
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_TRUE(mapped("libMagickCore"));
    EXPECT_TRUE(mapped("corvelune_magick"));
}

TEST(MagickModule, RefusedBytesGiveTheBadPictureMessage)
{
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not a picture at all")}) {
        try {
            decodeWithMagick(bytes, "SGI");
            ADD_FAILURE() << "no error for " << bytes.size() << " bytes";
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), kBadPictureMessage);
        }
    }
}

}  // namespace
