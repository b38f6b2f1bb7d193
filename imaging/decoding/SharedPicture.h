#pragma once

#include "imaging/decoding/DecodeProtocol.h"

#include <QImage>

#include <cstdint>
#include <vector>

// The memory a worker hands its decoded picture over in: a memfd, sealed
// against any change of size or content before the program maps it, so that
// the worker cannot alter the pixels once the program has checked them.

// Worker side: a sealed memfd holding the raster's rows, its colour table
// and the coded bytes, laid out as DecodedPicture says; fills the layout
// fields of picture. -1 when memory runs out.
int sealedPictureMemory(const QImage& raster, const std::vector<std::uint8_t>& coded, DecodedPicture& picture);

// Program side: the raster mapped read-only from the memfd, without a copy of
// its pixels (the mapping goes with the last copy of the image; a change to
// the image copies it first). Null when the memfd is not sealed, is smaller
// than the layout says, or cannot be mapped.
struct SharedPicture {
    QImage raster;
    std::vector<std::uint8_t> coded;
};
std::optional<SharedPicture> mapSharedPicture(int memfd, const DecodedPicture& picture);
