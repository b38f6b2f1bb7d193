#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

// The random numbers of one image item: a generator seeded from the clock
// when the item is made. Tests may put their own numbers in.
class ImageNameRandom {
public:
    ImageNameRandom();

    // A number from 0 to bound - 1.
    int Next(int bound);
    void setSource(std::function<int(int bound)> source) { source_ = std::move(source); }
    // Starts the generator again from a seed of its own instead of the clock.
    void seed(std::uint32_t value) { engine_.seed(value); }

private:
    std::mt19937 engine_;
    std::function<int(int)> source_;
};

using NameTaken = std::function<bool(const std::string& name)>;

// The name of a non-shared JPEG item's image object: the item's name followed
// by a fresh random number from 0 to 65534, up to 65535 tries. Fails with
// "image count over max value.." when every try is taken.
std::string freeJpegImageName(const std::string& base, const NameTaken& taken, ImageNameRandom& random);

// The same for a bitmap item: one random start from 0 to 65533, then counting
// up, 65534 being followed by 0.
std::string freeBitmapImageName(const std::string& base, const NameTaken& taken, ImageNameRandom& random);
