// The frame scanner: however the output is cut into chunks, it finds the same result as one search over
// the whole text.
#include "EngineOutput.h"
#include "FuzzInput.h"

#include <vector>

// The input is four chunk-length bytes, then the text. The expected answer comes from plain
// searches over that whole text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    std::vector<std::size_t> cuts;
    // take() yields 0 once the bytes run out, so cuts holds four entries even for empty input.
    for (int i = 0; i < 4; ++i)
        cuts.push_back(input.take<std::uint8_t>());
    const std::string_view text = input.rest();

    std::string_view expected;
    bool found = false;
    if (const std::size_t start = text.find(orvane::EngineOutput::kStartWord);
        start != std::string_view::npos) {
        // Searching from here ignores a done word that precedes the start word.
        const std::size_t from = start + orvane::EngineOutput::kStartWord.size();
        if (const std::size_t done = text.find(orvane::EngineOutput::kDoneWord, from);
            done != std::string_view::npos) {
            expected = text.substr(from, done + orvane::EngineOutput::kDoneWord.size() - from);
            found = true;
        }
    }

    orvane::EngineOutput output;
    std::size_t at = 0;
    for (std::size_t i = 0; at < text.size(); ++i) {
        // Lengths run from 1 to 64, so the loop ends: byte 200 gives 1 + 8 = 9. substr() shortens
        // the last chunk.
        const std::size_t length = 1 + cuts[i % cuts.size()] % 64;
        output.append(text.substr(at, length));
        at += length;
    }
    fuzz::check(output.isComplete() == found);
    if (output.isComplete())
        fuzz::check(output.result() == expected);
    return 0;
}
