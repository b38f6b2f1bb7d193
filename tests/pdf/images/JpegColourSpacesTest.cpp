/*
 * Runs JPEG pictures through the "Pdf-Jpeg" creator and checks how the resulting PDF image
 * describes them. The colour test turns one half-white PPM into grey, RGB and CMYK JPEGs with
 * outside tools, builds an image from each, and compares its dictionary and data before the
 * document takes the image over. The saved file is then listed with pdfimages and, for inverted
 * CMYK, rendered. The other two tests cover pictures built from a raster and the escaping of image
 * names.
 */
#include "imaging/JpegImage.h"
#include "pdf/images/PdfImages.h"
#include "tests/support/GTestChecks.h"
#include "tests/support/JpegOracles.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/PdfChecks.h"
#include "tests/support/PdfTestDocuments.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

std::string attributesOf(TPdfImage& image)
{
    return written(image.Attributes());
}

// A picture whose left half is white and right half black, as a PPM.
std::string halfWhitePpm(int width, int height)
{
    // P6 is the binary PPM form, so after this text header come three raw bytes per pixel, rows
    // from the top, with no padding.
    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ppm.append(3, x < width / 2 ? '\xFF' : '\x00');
    return ppm;
}

// The JPEG without its Adobe (APP14) segments.
std::string withoutAdobeMarker(const std::string& jpeg)
{
    // The first two bytes are the start-of-image marker, which has no length field, so the segment
    // walk begins after them.
    std::string out = jpeg.substr(0, 2);
    std::size_t at = 2;
    // Stops at the start-of-scan marker (DA), because entropy-coded data follows it and can't be
    // walked by segment lengths. It also stops when fewer than four bytes remain, so the marker
    // and length reads stay in range.
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF
           && static_cast<unsigned char>(jpeg[at + 1]) != 0xDA) {
        // The big-endian length counts its own two bytes but not the two of the marker, hence the
        // + 2 below. With length bytes 00 0E the segment takes 14 + 2 = 16 bytes.
        const std::size_t length = (static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]);
        if (static_cast<unsigned char>(jpeg[at + 1]) != 0xEE)
            out += jpeg.substr(at, length + 2);
        at += length + 2;
    }
    // Everything from the scan on is copied as it stands; dropping a header segment needs no
    // change elsewhere in the JPEG.
    return out + jpeg.substr(at);
}

// One way of making the JPEG, with the colour facts expected of the PDF image.
struct ColourCase {
    const char* name;
    const char* command;  // from the PPM in %IN to the JPEG in %OUT
    // Removes the APP14 segment after conversion, so the same CMYK command serves with and without
    // the marker.
    bool stripAdobe;
    const char* colorSpace;
    // Whether the dictionary must hold the array that inverts all four CMYK components.
    bool decode;
    const char* pdfimagesColour;
};

// The two CMYK rows differ in the marker alone: with it a Decode array is expected, without it
// none.
const ColourCase kCases[] = {
    {"grey", "cjpeg -grayscale -quality 90 -outfile %OUT %IN", false, "DeviceGray", false, "gray"},
    {"rgb", "cjpeg -quality 90 -outfile %OUT %IN", false, "DeviceRGB", false, "rgb"},
    {"cmyk-adobe", "convert %IN -colorspace CMYK -quality 90 jpg:%OUT", false, "DeviceCMYK", true, "cmyk"},
    {"cmyk-plain", "convert %IN -colorspace CMYK -quality 90 jpg:%OUT", true, "DeviceCMYK", false, "cmyk"},
};

// Both files go into the caller's folder under fixed names, so each case needs its own folder.
std::string makeJpegWith(const ColourCase& c, const std::filesystem::path& folder)
{
    const auto ppm = folder / "half.ppm", jpg = folder / "half.jpg";
    writeFile(ppm, halfWhitePpm(32, 16));
    EXPECT_CHECK(converted(c.command, ppm.string(), jpg.string()));
    const std::string jpeg = readFile(jpg);
    return c.stripAdobe ? withoutAdobeMarker(jpeg) : jpeg;
}

} // namespace

TEST(PdfJpegImage, DeclaresTheColourSpaceOfTheFrame)
{
    for (const ColourCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const TempFolder temporary;
        const std::filesystem::path& folder = temporary.path();
        const std::string jpeg = makeJpegWith(c, folder);
        TJPEGImage picture;
        picture.loadFromBytes(std::vector<std::uint8_t>(jpeg.begin(), jpeg.end()));
        auto image = MakeImageByCreator(&picture, "Pdf-Jpeg");
        ASSERT_NE(image, nullptr);
        // Compares the whole dictionary as text, so key order and the optional Decode entry count
        // too. Length is still 0 because the image has not been saved yet.
        EXPECT_EQ(attributesOf(*image), std::string("<<\r\n/Length 0\r\n/Filter [/DCTDecode ]\r\n/Type /XObject\r\n"
                                                  "/Subtype /Image\r\n/ColorSpace /") + c.colorSpace
                                          + "\r\n/Width 32\r\n/Height 16\r\n/BitsPerComponent 8\r\n"
                                          + (c.decode ? "/Decode [1 0 1 0 1 0 1 0 ]\r\n" : "") + ">>");
        EXPECT_TRUE(image->Data() == jpeg);

        TPdfDoc doc;
        doc.setClock(fixedTime);
        doc.StartDocument();
        doc.AddPage();
        // The document takes ownership here, so the image's attributes and data have to be checked
        // before this call.
        doc.AddImage("Photo", std::move(image));
        doc.GetCanvas()->DrawXObject("Photo", 0, 0, 32, 16);
        const std::string file = (folder / "doc.pdf").string();
        const SavedPdf saved = saveChecked(doc, std::string("jpeg-colour-") + c.name, {jpeg});
        EXPECT_CHECK(saved.check);
        writeFile(file, saved.bytes);
        const std::vector<std::string> list = pdfImageList(file);
        ASSERT_EQ(list.size(), 1u);
        // The spaces on both sides make the colour match as a whole column, not as part of another
        // word.
        EXPECT_NE(list[0].find(std::string(" ") + c.pdfimagesColour + " "), std::string::npos) << list[0];

        // Adobe's inverted CMYK shows its white as white once the Decode array is there.
        if (c.decode) {
            const QImage page = renderFirstPage(QString::fromStdString(file), 72);
            ASSERT_FALSE(page.isNull());
            // PDF coordinates start at the bottom left and 72 dpi gives one pixel per point, so
            // the 16-point-high picture fills the last 16 rows. Column 4 lies in its white half
            // and column 28 in its black half.
            const int top = page.height() - 16;
            EXPECT_GT(qGray(page.pixel(4, top + 8)), 230);
            EXPECT_LT(qGray(page.pixel(28, top + 8)), 40);
        }
    }
}

TEST(PdfJpegImage, OurOwnPicturesFollowTheirGreySetting)
{
    QImage raster(8, 8, QImage::Format_RGB888);
    raster.fill(qRgb(10, 200, 30));
    for (const bool grey : {false, true}) {
        TJPEGImage picture;
        picture.assignRaster(raster);
        picture.setGrayscale(grey);
        // Assigned again after the setting, so the raster is taken over with the grey value
        // already in place.
        picture.assignRaster(raster);
        auto image = MakeImageByCreator(&picture, "Pdf-Jpeg");
        EXPECT_EQ(image->Attributes().LookupName("ColorSpace")->Value(), grey ? "DeviceGray" : "DeviceRGB");
        EXPECT_EQ(image->Attributes().Lookup("Decode"), nullptr);
    }
}

TEST(PdfCanvas, ImageNamesAreEscapedInTheContentAsInTheResources)
{
    const std::string jpeg = oracle::gradientJpeg(20, 10);
    TJPEGImage picture;
    picture.loadFromBytes(std::vector<std::uint8_t>(jpeg.begin(), jpeg.end()));
    TPdfDoc doc;
    doc.setClock(fixedTime);
    doc.StartDocument();
    doc.AddPage();
    doc.AddImage("Vue #1 (été)", MakeImageByCreator(&picture, "Pdf-Jpeg"));
    doc.GetCanvas()->DrawXObject("Vue #1 (été)", 10, 10, 20, 10);
    const SavedPdf saved = saveChecked(doc, "escaped-image-name", {jpeg});
    EXPECT_CHECK(saved.check);
    const std::string& bytes = saved.bytes;
    // Escapes are # and two hex digits per UTF-8 byte: space is #20, the # itself #23 (so "#1"
    // becomes #231), the brackets #28 and #29, and é the two bytes #C3#A9.
    const std::string escaped = "/Vue#20#231#20#28#C3#A9t#C3#A9#29";
    EXPECT_NE(bytes.find(escaped + " Do"), std::string::npos);
    // The first hit for the bare name must not be the drawing operator, which shows that the name
    // also stands, escaped alike, in an earlier place such as the resources.
    EXPECT_NE(bytes.find(escaped + " "), bytes.find(escaped + " Do"));
}
