#pragma once

#include "imaging/plain/SrgbConversion.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes of a profile held in a QByteArray, as the plain conversions take them.
inline const std::uint8_t* iccBytes(const QByteArray& icc)
{
    return reinterpret_cast<const std::uint8_t*>(icc.constData());
}

// Bytes of a profile made by the plain functions, as a QByteArray (null for none).
inline QByteArray iccByteArray(const std::vector<std::uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The image with its colours converted from the profile to sRGB, or the image
// itself when there is nothing to convert. Images with alpha keep it (the
// result is then ARGB32); a grey image under an RGB profile, or an RGB one
// under a grey profile, is converted too. Pass the image moved to convert its
// pixels in place.
QImage convertedToSrgb(QImage image, const QByteArray& icc);

inline bool describesSrgb(const QByteArray& icc)
{
    return describesSrgb(iccBytes(icc), std::size_t(icc.size()));
}

// iccProfileBytesOf, as a QByteArray.
QByteArray iccProfileOf(const CodedColourSpace& space);
