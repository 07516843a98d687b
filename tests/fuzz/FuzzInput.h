// Splits a fuzzer's input into the few values a harness needs, in a way that stays stable as the
// fuzzer mutates the bytes: fixed-size values from the front, the rest as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace fuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}

    template <class T> T take() {
        T value{};
        if (_size >= sizeof(T)) {
            std::memcpy(&value, _data, sizeof(T));
            _data += sizeof(T);
            _size -= sizeof(T);
        }
        return value;
    }

    std::string_view rest() const { return {reinterpret_cast<const char*>(_data), _size}; }

private:
    const std::uint8_t* _data;
    std::size_t _size;
};

// A broken invariant is a finding: stop at once so the fuzzer keeps the input.
inline void check(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace fuzz
