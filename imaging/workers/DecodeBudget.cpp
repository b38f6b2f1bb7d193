#include "imaging/workers/DecodeBudget.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::int64_t kFloorBytes = std::int64_t(128) << 20;
// A small picture decodes in milliseconds; the floor leaves room for a
// machine busy with other work.
constexpr std::int64_t kFloorMilliseconds = 1000;

// What a valid picture of each kind costs its decoder per pixel, measured on
// 24-megapixel photos: ImageMagick's ZSoft and Photoshop readers and Qt's
// take 24 bytes and 62 ns; libjxl, for a picture with alpha, 31 bytes;
// libheif's AV1 decoder, for 12 bits with alpha, 3 s.
struct KindCost {
    const char* extensions;  // each between spaces
    std::int64_t bytesPerPixel;
    std::int64_t nanosecondsPerPixel;
};
constexpr KindCost kKindCosts[] = {
    {" jxl ", 40, 62},
    {" avif heic heif ", 28, 150},
};
constexpr KindCost kOtherKinds = {"", 24, 62};

const KindCost& costOf(const std::string& extension)
{
    for (const KindCost& cost : kKindCosts)
        if (!extension.empty() && std::string(cost.extensions).find(" " + extension + " ") != std::string::npos)
            return cost;
    return kOtherKinds;
}
// A worker declaring a huge picture gets no more than this.
constexpr std::int64_t kMaxPixels = std::int64_t(400) << 20;

} // namespace

int budgetFactor()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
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
    return budgetForPicture(pixels, std::string());
}

DecodeBudget budgetForPicture(std::int64_t pixels, const std::string& extension)
{
    pixels = std::clamp<std::int64_t>(pixels, 0, kMaxPixels);
    const KindCost& cost = costOf(extension);
    DecodeBudget budget;
    budget.memoryBytes = (kFloorBytes + cost.bytesPerPixel * pixels) * budgetFactor();
    budget.time = std::chrono::milliseconds(
        (kFloorMilliseconds + pixels * cost.nanosecondsPerPixel / 1'000'000) * budgetFactor());
    return budget;
}
