#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A raster of red, green, blue triples in memory of its own, each row padded
// to 4 bytes as Qt pads its images' rows; empty (no pixels) for none.
struct PlainRaster {
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
    std::vector<std::uint8_t> bits;
};
