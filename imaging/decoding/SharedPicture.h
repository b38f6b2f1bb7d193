#pragma once

#include "imaging/workers/DecodeProtocol.h"
#include "imaging/workers/SharedMemory.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// A decoded picture as QImage and bytes, over the sealed memory of
// imaging/workers/SharedMemory.h.

// Worker side: a sealed memfd holding the raster's rows, its colour table
// and the coded bytes, laid out as DecodedPicture says; fills the layout
// fields of picture. -1 when memory runs out.
int sealedPictureMemory(const QImage& raster, const std::vector<std::uint8_t>& coded, DecodedPicture& picture);

// Program side: the raster over the mapped memory, without a copy of its
// pixels (the mapping goes with the last copy of the image; a change to the
// image copies it first). Null when the layout makes no image (a palette
// format without its colours).
struct SharedPicture {
    QImage raster;
    std::vector<std::uint8_t> coded;
};
std::optional<SharedPicture> sharedPictureOf(const std::shared_ptr<const SharedBytes>& bytes,
                                             const DecodedPicture& picture);
