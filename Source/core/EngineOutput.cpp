#include "EngineOutput.h"

#include <algorithm>

namespace orvane {

bool EngineOutput::append(std::string_view chunk) {
    if (isComplete())
        return true;
    _read += chunk.size();
    if (_sink)
        return appendStreamed(chunk);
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

bool EngineOutput::appendStreamed(std::string_view chunk) {
    if (!hasStarted()) {
        // Before the start word only its length less one byte need be kept.
        _text.append(chunk);
        const std::size_t at = _text.find(kStartWord);
        if (at == std::string::npos) {
            if (_text.size() >= kStartWord.size())
                _text.erase(0, _text.size() - (kStartWord.size() - 1));
            return false;
        }
        _startEnd = at + kStartWord.size();
        const std::string rest = _text.substr(_startEnd);
        _text.clear();
        return appendStreamed(rest);
    }
    // The end word may begin in the held bytes: look across them and the chunk's first bytes.
    const std::size_t held = _text.size();
    if (held > 0) {
        std::string joint = _text;
        joint.append(chunk.substr(0, kDoneWord.size() - 1));
        const std::size_t done = joint.find(kDoneWord);
        if (done != std::string::npos) {
            _text.clear();
            _sink(std::string_view(joint).substr(0, done + kDoneWord.size()));
            _doneEnd = done + kDoneWord.size();
            return true;
        }
    }
    const std::size_t done = chunk.find(kDoneWord);
    if (done != std::string_view::npos) {
        if (held > 0)
            _sink(_text);
        _text.clear();
        _sink(chunk.substr(0, done + kDoneWord.size()));
        _doneEnd = done + kDoneWord.size();
        return true;
    }
    // Hand on all but the last bytes, which may begin the end word.
    const std::size_t keep = kDoneWord.size() - 1;
    if (held + chunk.size() <= keep) {
        _text.append(chunk);
        return false;
    }
    if (chunk.size() >= keep) {
        if (held > 0)
            _sink(_text);
        _sink(chunk.substr(0, chunk.size() - keep));
        _text.assign(chunk.substr(chunk.size() - keep));
    } else {
        std::string joint = _text;
        joint.append(chunk);
        _sink(std::string_view(joint).substr(0, joint.size() - keep));
        _text.assign(joint, joint.size() - keep, keep);
    }
    return false;
}

std::string_view EngineOutput::result() const {
    if (!isComplete() || _sink)
        return {};
    return std::string_view(_text).substr(_startEnd, _doneEnd - _startEnd);
}

void EngineOutput::clear() {
    _sink = nullptr;
    _read = 0;
    _text.clear();
    _startEnd = std::string::npos;
    _doneEnd = std::string::npos;
}

} // namespace orvane
