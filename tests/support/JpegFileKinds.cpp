/*
 * Makes JPEG files of several kinds by encoding one test picture and splicing segments into the
 * results. The files with a profile or an orientation reuse the plain colour or grey bytes, so
 * they differ from those only by the added segment.
 */
#include "tests/support/JpegFileKinds.h"

#include "fixtures/ColourProfiles.h"
#include "fixtures/ExifSegments.h"
#include "tests/support/JpegOracles.h"
#include "tests/support/TestPictures.h"

QByteArray withSegment(const QByteArray& jpeg, const QByteArray& segment)
{
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray iccSegment(const QByteArray& profile)
{
    const QByteArray body = QByteArray("ICC_PROFILE\0", 12) + char(1) + char(1) + profile;
    // The length counts its own two bytes but not the marker: a 500-byte profile gives 12 + 2 +
    // 500 + 2 = 516, written 02 04. Being 16 bits wide, it limits a profile to 65519 bytes.
    const int length = int(body.size()) + 2;
    return QByteArray("\xFF\xE2", 2) + char((length >> 8) & 0xFF) + char(length & 0xFF) + body;
}

std::vector<JpegFileKind> jpegFileKinds()
{
    const QByteArray ppm = oracle::toPnm(testPicture(321, 203, 5));
    const QByteArray colour = oracle::run("cjpeg", {"-quality", "92"}, ppm);
    const QByteArray grey = oracle::run("cjpeg", {"-quality", "92", "-grayscale"}, ppm);
    return {
        {"colour", colour, 0, true, {}},
        {"progressive", oracle::run("cjpeg", {"-quality", "92", "-progressive"}, ppm), 0, true, {}},
        {"grey", grey, 0, true, {"-colors", "236"}},
        {"cmyk", oracle::run("convert", {"ppm:-", "-colorspace", "CMYK", "-quality", "95", "jpg:-"}, ppm), 0, false, {}},
        {"display p3", withSegment(colour, iccSegment(fixtures::displayP3Profile())), 0, false, {}},
        {"grey profile", withSegment(grey, iccSegment(fixtures::greyProfile(1.8))), 0, false, {}},
        {"orientation 6", withSegment(colour, fixtures::exifSegment(6, true)), 90, true, {}},
        {"orientation 3", withSegment(colour, fixtures::exifSegment(3, false)), 180, true, {}},
    };
}
