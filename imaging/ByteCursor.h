/*
 * Hands out numbers from a byte range, moving one shared position forward. The multi-byte readers
 * go through two templates that check the remaining length, assemble the value byte by byte and
 * only then advance; the signed and float readers reinterpret the unsigned result. A failed read
 * leaves the position where it was, so a caller can still try a shorter field there.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

// Bounds-checked reading of little- and big-endian fields from a byte range.
// Every read past the end returns false (or an empty optional) instead of
// touching memory outside the range.
class ByteCursor {
public:
    // Keeps the pointer without copying, so the bytes must outlive the cursor.
    ByteCursor(const void* data, std::size_t size) : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}

    std::size_t size() const { return size_; }
    std::size_t position() const { return pos_; }
    // Cannot wrap below zero, since seek and the reads check before they move pos_, which
    // therefore stays at or below size_.
    std::size_t remaining() const { return size_ - pos_; }
    bool seek(std::size_t position)
    {
        // The end itself is a valid position, with nothing left to read.
        if (position > size_)
            return false;
        pos_ = position;
        return true;
    }
    // Compares with what is left before adding, so a huge count cannot overflow pos_ + count.
    bool skip(std::size_t count) { return count <= remaining() && seek(pos_ + count); }
    const std::uint8_t* data() const { return data_; }
    const std::uint8_t* here() const { return data_ + pos_; }

    std::optional<std::uint8_t> u8()
    {
        if (remaining() < 1)
            return std::nullopt;
        return data_[pos_++];
    }
    std::optional<std::uint16_t> u16le() { return unsignedLE<std::uint16_t>(); }
    std::optional<std::uint32_t> u32le() { return unsignedLE<std::uint32_t>(); }
    std::optional<std::int16_t> i16le() { return signedOf(u16le()); }
    std::optional<std::int32_t> i32le() { return signedOf(u32le()); }
    std::optional<std::uint16_t> u16be() { return unsignedBE<std::uint16_t>(); }
    std::optional<std::uint32_t> u32be() { return unsignedBE<std::uint32_t>(); }
    std::optional<std::int16_t> i16be() { return signedOf(u16be()); }
    std::optional<std::int32_t> i32be() { return signedOf(u32be()); }
    std::optional<float> f32le()
    {
        auto bits = u32le();
        if (!bits)
            return std::nullopt;
        float value;
        std::memcpy(&value, &*bits, sizeof value);
        return value;
    }

private:
    template <typename T>
    std::optional<T> unsignedLE()
    {
        if (remaining() < sizeof(T))
            return std::nullopt;
        T value = 0;
        // The bytes 34 12 give 0x34 | 0x12 << 8 = 0x1234 on any host. The inner cast keeps a
        // 32-bit shift unsigned.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value |= T(T(data_[pos_ + i]) << (8 * i));
        pos_ += sizeof(T);
        return value;
    }
    template <typename T>
    std::optional<T> unsignedBE()
    {
        if (remaining() < sizeof(T))
            return std::nullopt;
        T value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value = T((value << 8) | data_[pos_ + i]);
        pos_ += sizeof(T);
        return value;
    }
    static std::optional<std::int16_t> signedOf(std::optional<std::uint16_t> v)
    {
        if (!v)
            return std::nullopt;
        // 0xFFFE becomes -2.
        return static_cast<std::int16_t>(*v);
    }
    static std::optional<std::int32_t> signedOf(std::optional<std::uint32_t> v)
    {
        if (!v)
            return std::nullopt;
        return static_cast<std::int32_t>(*v);
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};
