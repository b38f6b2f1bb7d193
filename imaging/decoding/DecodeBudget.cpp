/*
 * Computes a worker's memory and time limits from the pixel count, as a floor plus a share per
 * pixel.
 */
#include "imaging/decoding/DecodeBudget.h"

#include <algorithm>

namespace {

constexpr std::int64_t kFloorBytes = std::int64_t(128) << 20;
constexpr std::int64_t kBytesPerPixel = 24;
constexpr std::int64_t kFloorMilliseconds = 500;
constexpr std::int64_t kNanosecondsPerPixel = 62;
// A worker declaring a huge picture gets no more than this.
constexpr std::int64_t kMaxPixels = std::int64_t(400) << 20;

} // namespace

int budgetFactor()
{
#if defined(__SANITIZE_ADDRESS__)
    return 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return 4;
#endif
#endif
    return 1;
}

DecodeBudget budgetForPixels(std::int64_t pixels)
{
    // A negative count is treated as 0 and gets the floor alone.
    pixels = std::clamp<std::int64_t>(pixels, 0, kMaxPixels);
    DecodeBudget budget;
    budget.memoryBytes = (kFloorBytes + kBytesPerPixel * pixels) * budgetFactor();
    // Multiplied before dividing, as 62 / 1'000'000 would be 0. Ten million pixels give 500 + 620
    // = 1120 ms when the factor is 1.
    budget.time = std::chrono::milliseconds((kFloorMilliseconds + pixels * kNanosecondsPerPixel / 1'000'000) * budgetFactor());
    return budget;
}
