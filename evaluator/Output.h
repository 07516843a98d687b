// Buffered standard output for the engine. Rows are formatted into one large buffer and handed to stdio
// with fwrite, so the hot loops never go through printf. Numbers come out byte for byte as printf's
// "%.<n>f" and "%d" write them.
#pragma once

#include "FixedFormat.h"

#include <cstddef>
#include <string_view>

namespace evaluator {

namespace fixedformat = orvane::fixedformat;
using fixedformat::maxFixedLength;
using fixedformat::writeFixed;

class Output {
public:
    static constexpr std::size_t capacity = 1 << 16;

    void text(std::string_view s);
    void character(char c) {
        *room(1) = c;
        ++_length;
    }
    void integer(long long value);
    // printf "%.<precision>f" for 0 <= precision <= 17.
    void fixed(double value, int precision) {
        char* p = room(maxFixedLength);
        _length += std::size_t(writeFixed(p, value, precision) - p);
    }
    // printf for the rare lines whose numbers may be long (messages, headers).
    void format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // Hands what is buffered to stdio; stdio itself flushes at exit.
    void flush();

private:
    char* room(std::size_t n) {
        if (capacity - _length < n)
            flush();
        return _buffer + _length;
    }

    char _buffer[capacity];
    std::size_t _length = 0;
};

// The one output stream of the process.
extern Output out;

// A row of a two-species trajectory: time and the two populations, "%.6f\t%.6f\t%.6f\n".
inline void writeTrajectoryRow(double t, double x, double y) {
    out.fixed(t, 6);
    out.character('\t');
    out.fixed(x, 6);
    out.character('\t');
    out.fixed(y, 6);
    out.character('\n');
}

} // namespace evaluator
