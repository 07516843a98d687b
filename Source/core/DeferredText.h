// A text made only when it is first read. A results report of ten million rows costs nothing until it
// is shown or saved; once read it is kept, and a save may stream it without keeping it at all.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace orvane {

// Receives a text piece by piece.
using TextSink = std::function<void(std::string_view piece)>;

class DeferredText {
public:
    // `write` hands the whole text to its sink, in pieces of any size; it may be called more than once.
    using Writer = std::function<void(const TextSink& out)>;
    explicit DeferredText(Writer write) : _write(std::move(write)) {}

    // The text, made on the first call and kept.
    const std::string& text() const;
    // The text piece by piece, without keeping it (the kept text, when it was made already).
    void write(const TextSink& out) const;

private:
    Writer _write;
    mutable std::unique_ptr<std::string> _text;
};

using DeferredTextPtr = std::shared_ptr<const DeferredText>;

inline DeferredTextPtr makeDeferredText(DeferredText::Writer write) {
    return std::make_shared<const DeferredText>(std::move(write));
}

} // namespace orvane
