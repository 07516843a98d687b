/*
 * Collects output in a fixed buffer and passes it to stdout in order; text longer than the whole
 * buffer is written directly, after a flush.
 */
#include "Output.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace evaluator {

Output out;

void Output::text(std::string_view s) {
    if (s.size() > capacity) {
        flush();
        std::fwrite(s.data(), 1, s.size(), stdout);
        return;
    }
    char* p = room(s.size());
    std::memcpy(p, s.data(), s.size());
    _length += s.size();
}

void Output::integer(long long value) {
    char* p = room(fixedformat::maxIntegerLength);
    _length += std::size_t(fixedformat::writeInteger(p, value) - p);
}

void Output::format(const char* fmt, ...) {
    // vprintf bypasses the buffer, so earlier rows must go out first to keep their place.
    flush();
    va_list arguments;
    va_start(arguments, fmt);
    std::vprintf(fmt, arguments);
    va_end(arguments);
}

void Output::flush() {
    if (_length > 0)
        std::fwrite(_buffer, 1, _length, stdout);
    _length = 0;
}

} // namespace evaluator
