/*
 * Checks what the image creators make of JPEG pictures and bitmaps: the image dictionary, the raw
 * data and the errors for unsuitable input. Most tests follow one path: build a picture, call
 * MakeImageByCreator, compare attributes and data. Several then hand the image to saveWithImages,
 * which draws it in a new document and has the saved file checked. That hand-over moves the image
 * away, so the comparisons come first.
 */
#include "common/Errors.h"
#include "imaging/Bitmap.h"
#include "imaging/JpegImage.h"
#include "pdf/images/PdfImages.h"
#include "pdf/images/PdfJpegImage.h"
#include "pdf/PdfDoc.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GTestChecks.h"
#include "tests/support/JpegOracles.h"
#include "tests/support/PdfTestDocuments.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Gives upper-case byte pairs parted by single spaces, "FF 00" for two bytes, and an empty string
// for no bytes.
std::string hex(const std::string& bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        if (!out.empty())
            out += ' ';
        // The cast matters where char is signed: a byte such as FF would otherwise be negative and
        // index before the table.
        out += kHex[static_cast<unsigned char>(c) >> 4];
        out += kHex[static_cast<unsigned char>(c) & 0x0F];
    }
    return out;
}

// A document holding the images, each drawn at its pixel size, saved and
// checked by the outside tools.
Check saveWithImages(std::vector<std::unique_ptr<TPdfImage>> images, const std::string& name,
                           const std::vector<std::string>& jpegs = {})
{
    TPdfDoc doc;
    doc.setClock(fixedTime);
    doc.StartDocument();
    doc.AddPage();
    float y = 10;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const std::string imageName = "Img" + std::to_string(i + 1);
        // Width and height are read from the dictionary before the image is moved into the
        // document, since the pointer is null afterwards.
        const int width = images[i]->Attributes().LookupNumber("Width")->Value();
        const int height = images[i]->Attributes().LookupNumber("Height")->Value();
        doc.AddImage(imageName, std::move(images[i]));
        doc.GetCanvas()->DrawXObject(imageName, 10, y, static_cast<float>(width), static_cast<float>(height));
        // Stacks the images upwards with a gap of 5: a first image 30 high at y 10 puts the second
        // at 45.
        y += static_cast<float>(height) + 5;
    }
    return saveChecked(doc, name, jpegs).check;
}

std::string attributesOf(TPdfImage& image)
{
    return written(image.Attributes());
}

}

TEST(PdfJpegImage, EmbedsTheJpegDataUnchanged)
{
    const std::string jpeg = oracle::gradientJpeg(217, 163, 80);
    TJPEGImage picture;
    picture.loadFromBytes(bytes(jpeg));
    auto image = MakeImageByCreator(&picture, "Pdf-Jpeg");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(attributesOf(*image), "<<\r\n/Length 0\r\n/Filter [/DCTDecode ]\r\n/Type /XObject\r\n/Subtype /Image\r\n"
                                  "/ColorSpace /DeviceRGB\r\n/Width 217\r\n/Height 163\r\n/BitsPerComponent 8\r\n>>");
    EXPECT_TRUE(image->Data() == jpeg);
    std::vector<std::unique_ptr<TPdfImage>> images;
    images.push_back(std::move(image));
    EXPECT_CHECK(saveWithImages(std::move(images), "jpeg-217x163", {jpeg}));
}

TEST(PdfJpegImage, EncodesAPictureOnceAndSharesTheBytes)
{
    QImage raster(40, 30, QImage::Format_RGB888);
    raster.fill(qRgb(200, 40, 90));
    TJPEGImage picture;
    picture.setCompressionQuality(80);
    picture.assignRaster(raster);
    TJPEGImage copy;
    // After this both pictures refer to the same data object, which the checks below depend on.
    copy.assign(picture);

    // Encoding happens through the copy, yet the bytes turn up in the original's data. The second
    // image, made from the original, must then hold the same bytes.
    auto first = MakeImageByCreator(&copy, "Pdf-Jpeg");
    ASSERT_FALSE(picture.data()->bytes.empty());
    const std::string coded(picture.data()->bytes.begin(), picture.data()->bytes.end());
    EXPECT_TRUE(first->Data() == coded);
    auto second = MakeImageByCreator(&picture, "Pdf-Jpeg");
    EXPECT_TRUE(second->Data() == coded);
    EXPECT_EQ(first->Attributes().LookupNumber("Width")->Value(), 40);

    std::vector<std::unique_ptr<TPdfImage>> images;
    images.push_back(std::move(first));
    images.push_back(std::move(second));
    EXPECT_CHECK(saveWithImages(std::move(images), "jpeg-shared", {coded, coded}));
}

TEST(PdfJpegImage, RefusesOtherGraphics)
{
    Bitmap bitmap(QImage(2, 2, QImage::Format_RGB32));
    // A graphic of another type and a null pointer are refused with the same error. The casts give
    // both list elements one type.
    for (Graphic* graphic : {static_cast<Graphic*>(&bitmap), static_cast<Graphic*>(nullptr)})
        EXPECT_CHECK(expectError<EPdfInvalidValue>([&] { TPdfJpegImage().MakeImage(graphic); },
                                                   "only jpeg image is allowed."));
}

TEST(PdfBitmapImage, RedAndBluePixels)
{
    QImage pixels(2, 1, QImage::Format_RGB888);
    pixels.setPixel(0, 0, qRgb(255, 0, 0));
    pixels.setPixel(1, 0, qRgb(0, 0, 255));
    Bitmap bitmap(pixels);
    auto image = MakeImageByCreator(&bitmap, "Pdf-Bitmap");
    // Red comes first in each pixel, and the row ends after its 6 bytes although QImage pads rows
    // to a multiple of four.
    EXPECT_EQ(hex(image->Data()), "FF 00 00 00 00 FF");
    EXPECT_EQ(attributesOf(*image), "<<\r\n/Length 0\r\n/Filter []\r\n/Type /XObject\r\n/Subtype /Image\r\n"
                                  "/ColorSpace /DeviceRGB\r\n/Width 2\r\n/Height 1\r\n/BitsPerComponent 8\r\n>>");
    // Making the image must leave the source bitmap's pixels as they were.
    EXPECT_EQ(bitmap.image().pixel(0, 0), qRgb(255, 0, 0));
}

TEST(PdfBitmapImage, ThirtyTwoBitsBecomeRgb)
{
    for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
        QImage pixels(3, 2, format);
        pixels.fill(qRgb(1, 2, 3));
        pixels.setPixel(2, 1, qRgba(250, 128, 7, 255));
        Bitmap bitmap(pixels);
        auto image = MakeImageByCreator(&bitmap, "Pdf-Bitmap");
        // Six pixels give 18 bytes: the fourth byte of each 32-bit pixel is dropped and the rows
        // follow each other without padding. The last pixel, 250, 128, 7, is FA 80 07.
        EXPECT_EQ(hex(image->Data()), "01 02 03 01 02 03 01 02 03 01 02 03 01 02 03 FA 80 07");
        EXPECT_EQ(image->Attributes().LookupName("ColorSpace")->Value(), "DeviceRGB");
        std::vector<std::unique_ptr<TPdfImage>> images;
        images.push_back(std::move(image));
        EXPECT_CHECK(saveWithImages(std::move(images), "bitmap-32-" + std::to_string(format)));
    }
}

TEST(PdfBitmapImage, OneBitBecomesIndexed)
{
    QImage pixels(10, 3, QImage::Format_Mono);
    pixels.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    pixels.fill(0);
    pixels.setPixel(1, 0, 1);
    pixels.setPixel(9, 2, 1);
    Bitmap bitmap(pixels);
    auto image = MakeImageByCreator(&bitmap, "Pdf-Bitmap");
    // One-bit pixels are widened to one byte each holding the palette index, so 10 x 3 pixels take
    // 30 bytes. Pixel (1, 0) is byte 1 and pixel (9, 2) is byte 2 * 10 + 9 = 29.
    std::string expected(30, '\0');
    expected[1] = 1;
    expected[29] = 1;
    EXPECT_TRUE(image->Data() == expected);
    const std::string space = written(*image->Attributes().Lookup("ColorSpace"));
    EXPECT_EQ(space.substr(0, 40), "[/Indexed /DeviceRGB 255 <000000 FFFFFF ");
    // The text before the table has 25 characters, each of the 256 entries takes six hex digits
    // and a space, and the brackets around them add four: 1821 in all.
    EXPECT_EQ(space.size(), 25u + 2 + 256 * 7 + 2);
    // The bitmap has two colours, but the table is filled up to 256 entries with black.
    EXPECT_EQ(space.substr(space.size() - 10), "000000 > ]");
    EXPECT_EQ(image->Attributes().LookupNumber("Width")->Value(), 10);
    std::vector<std::unique_ptr<TPdfImage>> images;
    images.push_back(std::move(image));
    EXPECT_CHECK(saveWithImages(std::move(images), "bitmap-1"));
}

TEST(PdfBitmapImage, EightBitPaletteInOrder)
{
    QImage pixels(4, 1, QImage::Format_Indexed8);
    QList<QRgb> palette;
    // Each entry differs from its neighbours, so a shifted or channel-swapped table shows. Entry 1
    // is 01FE00 and entry 255 is FF007F, as i / 2 rounds down.
    for (int i = 0; i < 256; ++i)
        palette.push_back(qRgb(i, 255 - i, i / 2));
    pixels.setColorTable(palette);
    // Indexes 0, 80, 160 and 240 must come out unchanged as 00 50 A0 F0.
    for (int x = 0; x < 4; ++x)
        pixels.setPixel(x, 0, static_cast<uint>(x * 80));
    Bitmap bitmap(pixels);
    auto image = MakeImageByCreator(&bitmap, "Pdf-Bitmap");
    EXPECT_EQ(hex(image->Data()), "00 50 A0 F0");
    const std::string space = written(*image->Attributes().Lookup("ColorSpace"));
    EXPECT_EQ(space.substr(25, 15), "<00FF00 01FE00 ");
    EXPECT_EQ(space.substr(space.size() - 10), "FF007F > ]");
}

TEST(PdfBitmapImage, IndexedColorSpaceErrors)
{
    const auto refused = [](const QImage& bitmap, const char* message) {
        return expectError<EPdfInvalidImageFormat>([&] { TPdfImageCreator::MakeIndexedColorSpace(bitmap); }, message);
    };
    EXPECT_CHECK(refused(QImage(2, 2, QImage::Format_RGB888), "only 8 bit color image is allowed."));
    // This image has the right format but no colour table was set, so it gets past the format
    // check and fails on the palette.
    EXPECT_CHECK(refused(QImage(2, 2, QImage::Format_Indexed8), "failed to get Palette.."));
}

TEST(PdfImageCreators, RegistryAndBaseCreator)
{
    Bitmap bitmap(QImage(1, 1, QImage::Format_RGB32));
    // "pdf-jpeg" differs from the registered name in case alone, so the lookup is case-sensitive.
    // The refused name is repeated at the end of the message.
    for (const char* name : {"Pdf-Gif", "pdf-jpeg", ""})
        EXPECT_CHECK(expectError<Exception>([&] { MakeImageByCreator(&bitmap, name); },
                                            std::string("AddImage --InvalidImageClassName:") + name));
    // The base creator makes nothing and returns null instead of throwing; AddImage is where that
    // null is then refused.
    EXPECT_EQ(TPdfImageCreator().MakeImage(&bitmap), nullptr);
    TPdfDoc doc;
    doc.StartDocument();
    EXPECT_THROW(doc.AddImage("Img1", TPdfImageCreator().MakeImage(&bitmap)), Exception);
    // The creator name is valid here, so the error comes from the null graphic.
    EXPECT_THROW(MakeImageByCreator(nullptr, "Pdf-Bitmap"), EConvertError);
}
