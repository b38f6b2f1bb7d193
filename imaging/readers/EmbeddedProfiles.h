#pragma once

#include <QByteArray>

// The ICC profile embedded in a file held in memory, read without decoding
// the pixels; empty when there is none or the file says sRGB. Damaged
// containers give no profile rather than an error: the pixels' reader judges
// the file.

// PNG: the iCCP chunk before the image data, inflated (ignored when an sRGB
// chunk is present).
QByteArray pngIccProfile(const QByteArray& file);

// TIFF and BigTIFF: the ICC profile tag (34675) of the first image directory.
QByteArray tiffIccProfile(const QByteArray& file);
