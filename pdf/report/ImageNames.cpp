/*
 * Finds an unused name for an image object by adding a number to a base name and asking the
 * caller's test whether it is taken. A name is only checked, not reserved, so the caller must
 * register it before asking for another.
 */
#include "pdf/report/ImageNames.h"

#include "common/Errors.h"

#include <chrono>

namespace {

constexpr int kCandidates = 65535;

[[noreturn]] void tooManyImages()
{
    throw Exception("image count over max value..");
}

}  // namespace

ImageNameRandom::ImageNameRandom()
    : engine_(static_cast<std::mt19937::result_type>(
          std::chrono::system_clock::now().time_since_epoch().count()))
{
}

int ImageNameRandom::Next(int bound)
{
    // An injected source replaces the generator completely, so seeding has no effect while one is
    // set.
    if (source_)
        return source_(bound);
    // Both ends of the distribution are inclusive, hence bound - 1; bound must be at least 1.
    return std::uniform_int_distribution<int>(0, bound - 1)(engine_);
}

std::string freeJpegImageName(const std::string& base, const NameTaken& taken, ImageNameRandom& random)
{
    // Each try draws afresh and may repeat an earlier number, so the limit counts tries, not
    // distinct names.
    for (int i = 0; i < kCandidates; ++i) {
        std::string candidate = base + std::to_string(random.Next(65535));
        if (!taken(candidate))
            return candidate;
    }
    tooManyImages();
}

std::string freeBitmapImageName(const std::string& base, const NameTaken& taken, ImageNameRandom& random)
{
    int n = random.Next(65534);
    for (int i = 0; i < kCandidates; ++i) {
        std::string candidate = base + std::to_string(n);
        if (!taken(candidate))
            return candidate;
        // Counting from 65533 goes 65533, 65534, 0, 1 and so on up to 65532, so the 65535 tries
        // cover each number once.
        n = n == 65534 ? 0 : n + 1;
    }
    tooManyImages();
}
