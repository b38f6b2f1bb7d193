#pragma once

#include <chrono>
#include <cstdint>

// What a worker may spend on one picture: memory and time linear in the
// pixels its header declares, above a floor that also covers the reading of
// the header itself, so that every valid photo opens and every file that
// costs more than its picture's size warrants ends with a message. A
// picture of 24 million pixels gets 700 MB (what ImageMagick takes for a
// 24-megapixel ZSoft file) and 2 seconds.
struct DecodeBudget {
    std::int64_t memoryBytes = 0;           // resident anonymous memory of the worker
    std::chrono::milliseconds time{0};      // wall clock, kept by the program
};

DecodeBudget budgetForPixels(std::int64_t pixels);

// Sanitizer builds run several times slower and take more memory: their
// budgets grow by this factor.
int budgetFactor();
