#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// What a worker may spend on one picture: memory and time linear in the
// pixels its header declares, above a floor that also covers the reading of
// the header itself, so that every valid photo opens and every file that
// costs more than its picture's size warrants ends with a message. A
// picture of 24 million pixels gets 700 MB (what ImageMagick takes for a
// 24-megapixel ZSoft file) and 2 seconds; a JPEG XL one 1.09 GB, an AVIF
// or HEIF one 4.1 seconds.
struct DecodeBudget {
    std::int64_t memoryBytes = 0;           // resident anonymous memory of the worker
    // The wall clock, less the time other work on the machine held the
    // worker back; kept by the program.
    std::chrono::milliseconds time{0};
};

// However long other work holds a worker back, it ends once the wall clock
// passes its time budget this many times.
inline constexpr int kMostHeldBackFactor = 4;

// The budget of a picture of any kind that costs its decoder as much as most do.
DecodeBudget budgetForPixels(std::int64_t pixels);
// The budget of a picture of the kind that extension (lower case, without
// its dot) reads: some decoders need more per pixel for a valid picture.
DecodeBudget budgetForPicture(std::int64_t pixels, const std::string& extension);

// Sanitizer builds run several times slower and take more memory: their
// budgets grow by this factor.
int budgetFactor();
