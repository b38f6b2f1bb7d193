#pragma once

#include "imaging/plain/JpegSteps.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

// The JPEG codec on QImage rasters, over the steps of imaging/plain/JpegSteps.h.

// readJpegIccBytes, as a QByteArray.
QByteArray readJpegIccProfile(const std::uint8_t* data, std::size_t size);

// Decodes a JPEG file: RGB888 for colour output; an 8-bit indexed raster of at
// most 236 colours when quantised, which gray output always is. Four-component
// (CMYK) files are read as Adobe's inverted CMYK, marker or not, as libjpeg's
// own tools and the common decoders do. An embedded ICC profile (APP2, possibly
// over several markers) other than sRGB has the colours converted to sRGB.
QImage decodeJpeg(const std::uint8_t* data, std::size_t size, const JpegDecodeOptions& options);

// Encodes a raster (converted to RGB888 first unless it already is) into a
// complete JPEG file, replacing the contents of out.
void encodeJpeg(const QImage& raster, const JpegEncodeOptions& options, std::vector<std::uint8_t>& out);
