// A parameter record's file image: int32 and double fields at fixed offsets, little-endian whatever the
// host, so files move between machines. The record checks the image's size before it reads; these never
// touch a byte outside the image all the same (a field past the end reads as 0 and is not written).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace orvane {

class RecordBytesReader {
public:
    explicit RecordBytesReader(std::string_view image) : _image(image) {}

    std::int32_t int32(std::size_t at) const {
        return std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(load(at, 4)));
    }
    double real(std::size_t at) const { return std::bit_cast<double>(load(at, 8)); }
    // Bytes kept as they are (padding that is written back as read).
    template <std::size_t N> void copy(std::size_t at, std::array<unsigned char, N>& out) const {
        for (std::size_t i = 0; i < N; ++i)
            out[i] = fits(at, N) ? static_cast<unsigned char>(_image[at + i]) : 0;
    }

private:
    bool fits(std::size_t at, std::size_t size) const {
        return at <= _image.size() && size <= _image.size() - at;
    }
    std::uint64_t load(std::size_t at, std::size_t size) const {
        if (!fits(at, size))
            return 0;
        std::uint64_t v = 0;
        for (std::size_t i = size; i-- > 0;)
            v = (v << 8) | static_cast<unsigned char>(_image[at + i]);
        return v;
    }

    std::string_view _image;
};

class RecordBytesWriter {
public:
    explicit RecordBytesWriter(std::span<unsigned char> image) : _image(image) {}

    void int32(std::size_t at, std::int32_t v) { store(at, std::bit_cast<std::uint32_t>(v), 4); }
    void real(std::size_t at, double v) { store(at, std::bit_cast<std::uint64_t>(v), 8); }
    template <std::size_t N> void copy(std::size_t at, const std::array<unsigned char, N>& bytes) {
        if (fits(at, N))
            for (std::size_t i = 0; i < N; ++i)
                _image[at + i] = bytes[i];
    }

private:
    bool fits(std::size_t at, std::size_t size) const {
        return at <= _image.size() && size <= _image.size() - at;
    }
    void store(std::size_t at, std::uint64_t v, std::size_t size) {
        if (!fits(at, size))
            return;
        for (std::size_t i = 0; i < size; ++i, v >>= 8)
            _image[at + i] = static_cast<unsigned char>(v & 0xff);
    }

    std::span<unsigned char> _image;
};

} // namespace orvane
