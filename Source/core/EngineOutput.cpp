#include "EngineOutput.h"

#include <algorithm>

namespace orvane {

bool EngineOutput::append(std::string_view chunk) {
    if (isComplete())
        return true;
    const std::size_t oldLength = _text.size();
    _text.append(chunk);
    if (!hasStarted()) {
        const std::size_t from = oldLength >= kStartWord.size() ? oldLength - (kStartWord.size() - 1) : 0;
        const std::size_t at = _text.find(kStartWord, from);
        if (at == std::string::npos)
            return false;
        _startEnd = at + kStartWord.size();
    }
    // Only the new text and the word's length before it, never before the start word's end.
    const std::size_t back = oldLength >= kDoneWord.size() ? oldLength - kDoneWord.size() : 0;
    const std::size_t done = _text.find(kDoneWord, std::max(back, _startEnd));
    if (done == std::string::npos)
        return false;
    _doneEnd = done + kDoneWord.size();
    return true;
}

std::string_view EngineOutput::result() const {
    if (!isComplete())
        return {};
    return std::string_view(_text).substr(_startEnd, _doneEnd - _startEnd);
}

void EngineOutput::clear() {
    _text.clear();
    _startEnd = std::string::npos;
    _doneEnd = std::string::npos;
}

} // namespace orvane
