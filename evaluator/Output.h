// Buffered standard output for the engine. Rows are formatted into one large buffer and handed to stdio
// with fwrite, so the hot loops never go through printf. Numbers come out byte for byte as printf's
// "%.<n>f" and "%d" write them.
#pragma once

#include <cstddef>
#include <string_view>

namespace evaluator {

class Output {
public:
    static constexpr std::size_t capacity = 1 << 16;

    void text(std::string_view s);
    void character(char c);
    void integer(long long value);
    // printf "%.<precision>f" for 0 <= precision <= 17.
    void fixed(double value, int precision);
    // printf for the rare lines whose numbers may be long (messages, headers).
    void format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // Hands what is buffered to stdio; stdio itself flushes at exit.
    void flush();

private:
    char* room(std::size_t n)
    {
        if (capacity - _length < n)
            flush();
        return _buffer + _length;
    }

    char _buffer[capacity];
    std::size_t _length = 0;
};

// The one output stream of the process.
extern Output out;

// Writes value as printf "%.<precision>f" does, at p (room for 330 + precision characters); returns the end.
char* writeFixed(char* p, double value, int precision);

} // namespace evaluator
