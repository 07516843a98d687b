// A picture of few colours (a plot: black lines on white and the smoothing between them) as one byte a
// pixel into a table of its colours, every pixel as it was: it is written as a palette image, a fraction
// of the work of compressing three bytes a pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvane {

inline constexpr std::size_t kMostPaletteColours = 256;

// The colours of a width x height picture of 32-bit pixels (rows `pixelStride` pixels apart), in the
// order they first appear, with each pixel's place among them written to `indices` (rows `indexStride`
// bytes apart). Nothing when the picture has more than kMostPaletteColours colours; `indices` may then
// hold anything.
std::optional<std::vector<std::uint32_t>> exactPalette(const std::uint32_t* pixels, std::size_t width,
                                                       std::size_t height, std::size_t pixelStride,
                                                       std::uint8_t* indices, std::size_t indexStride);

} // namespace orvane
