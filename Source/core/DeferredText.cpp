/*
 * Gathers the writer's pieces into one kept string on the first read; until then each write runs
 * the writer again.
 */
#include "DeferredText.h"

namespace orvane {

const std::string& DeferredText::text() const {
    if (!_text) {
        auto text = std::make_unique<std::string>();
        _write([&text](std::string_view piece) { text->append(piece); });
        // Stored only when complete, so a writer that throws leaves no partial text.
        _text = std::move(text);
    }
    return *_text;
}

void DeferredText::write(const TextSink& out) const {
    if (_text)
        out(*_text);
    else
        _write(out);
}

} // namespace orvane
