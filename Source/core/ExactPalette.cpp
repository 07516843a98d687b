#include "ExactPalette.h"

#include <array>

namespace orvane {

namespace {

// Open addressing over twice the most colours: a probe ends at an empty slot well before the table fills.
constexpr std::size_t kSlots = 2 * kMostPaletteColours;
static_assert((kSlots & (kSlots - 1)) == 0);

std::size_t slotOf(std::uint32_t colour) {
    return static_cast<std::size_t>((colour * 2654435761u) >> 23) & (kSlots - 1);
}

} // namespace

std::optional<std::vector<std::uint32_t>> exactPalette(const std::uint32_t* pixels, std::size_t width,
                                                       std::size_t height, std::size_t pixelStride,
                                                       std::uint8_t* indices, std::size_t indexStride) {
    std::vector<std::uint32_t> palette;
    palette.reserve(kMostPaletteColours);
    std::array<std::int16_t, kSlots> slots;
    slots.fill(-1);
    // Runs of one colour are the rule (the white around the lines): they skip the table.
    bool any = false;
    std::uint32_t previous = 0;
    std::uint8_t previousIndex = 0;
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + y * pixelStride;
        std::uint8_t* out = indices + y * indexStride;
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t colour = row[x];
            if (!any || colour != previous) {
                std::size_t slot = slotOf(colour);
                while (slots[slot] >= 0 && palette[static_cast<std::size_t>(slots[slot])] != colour)
                    slot = (slot + 1) & (kSlots - 1);
                if (slots[slot] < 0) {
                    if (palette.size() == kMostPaletteColours)
                        return std::nullopt;
                    slots[slot] = static_cast<std::int16_t>(palette.size());
                    palette.push_back(colour);
                }
                previous = colour;
                previousIndex = static_cast<std::uint8_t>(slots[slot]);
                any = true;
            }
            out[x] = previousIndex;
        }
    }
    return palette;
}

} // namespace orvane
