#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// A segment spliced in right after a JPEG file's start marker.
QByteArray withSegment(const QByteArray& jpeg, const QByteArray& segment);
// An APP2 segment holding a whole ICC profile (one marker of one).
QByteArray iccSegment(const QByteArray& profile);

// A JPEG file of one of the kinds a JPEG reader tells apart.
struct JpegFileKind {
    QString name;
    QByteArray bytes;
    // Degrees clockwise the stored picture turns to be upright (its Exif orientation).
    int turn = 0;
    // Whether djpeg's pixels, turned, are the picture as opened: no colour
    // profile to apply and no CMYK to convert.
    bool djpegPixels = true;
    // djpeg's options for them: grey is opened as 8-bit indexed, libjpeg's
    // quantiser choosing 236 grey levels.
    QStringList djpegOptions;
};

// One photo-like picture of an odd width (its rows padded) as each kind:
// cjpeg's baseline colour, progressive and greyscale files, ImageMagick's
// Adobe CMYK, a Display P3 and a grey ICC profile, Exif orientations 6 and 3.
std::vector<JpegFileKind> jpegFileKinds();
