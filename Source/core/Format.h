// The system's texts are printf formats: one helper formats them into a std::string.
#pragma once

#include <string>

namespace orvane {

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

} // namespace orvane
