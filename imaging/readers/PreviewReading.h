#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <optional>
#include <string>

class Graphic;

// What the preview beside a file dialog's list shows of a file.
struct PreviewPicture {
    QImage image;  // the picture fitted into the preview's square (ARGB32, transparent where the picture is)
    QSize size;    // the picture's own size
};

// The memory the rasters of one preview may take: a preview is a glance,
// not an opening.
constexpr std::int64_t kPreviewRasterBytes = std::int64_t(128) << 20;

// Reads the file with the reader of its extension, as Ouvrir does, under the
// preview's own memory limit and the bounds of every reader and of metafile
// playback, and fits its picture into a square of that side (never
// enlarged). A JPEG file is decoded at the smallest scale that still fills
// the square. Nothing when the file is no picture, one over the limit, a file
// bigger than the limit itself, or not a regular file. The limits that other
// reads run under stay as they were.
std::optional<PreviewPicture> readPreview(const std::string& path, int side);

// The preview of a graphic already read (by a decoding worker, under the
// preview's memory limit): nothing for an empty one.
std::optional<PreviewPicture> previewOf(Graphic* graphic, int side);

// Whether a file is too big for a preview to glance at.
bool tooBigForPreview(const std::string& path);
