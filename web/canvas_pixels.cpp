#include "canvas_pixels.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace web {

namespace {

using platform::screen_height;
using platform::screen_width;

constexpr std::size_t bytes_per_pixel = 4;
using Colours = std::array<std::array<std::uint8_t, bytes_per_pixel>, 16>;

std::size_t offset_of(int x, int y) { return static_cast<std::size_t>(y * screen_width + x); }

// Each entry's four bytes laid out once, so that a pixel is one four-byte copy.
Colours colours_of(const platform::Picture& picture) {
    Colours colours{};
    for (std::size_t entry = 0; entry < colours.size(); ++entry) {
        const std::uint32_t rgb = platform::standard_colours[picture.palette[entry] & 0x0Fu];
        colours[entry] = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                          static_cast<std::uint8_t>(rgb), 0xFF};
    }
    return colours;
}

}  // namespace

CanvasPixels::CanvasPixels() : rgba_(offset_of(0, screen_height) * bytes_per_pixel) {}

// Keeps a copy of the indices it converts, for the next update to compare with.
std::span<const platform::Area> CanvasPixels::update(const platform::Picture& picture) {
    changed_ = filled_ ? platform::changed_areas(converted_, picture) : std::vector{platform::whole_picture};
    filled_ = true;
    converted_.palette = picture.palette;
    const Colours colours = colours_of(picture);
    for (const platform::Area& area : changed_) {
        const auto width = static_cast<std::size_t>(area.width);
        for (int y = area.y; y < area.y + area.height; ++y) {
            const std::size_t start = offset_of(area.x, y);
            const std::uint8_t* from = picture.pixels.data() + start;
            std::memcpy(converted_.pixels.data() + start, from, width);
            std::uint8_t* to = rgba_.data() + start * bytes_per_pixel;
            for (std::size_t x = 0; x < width; ++x, to += bytes_per_pixel)
                std::memcpy(to, colours[from[x] & 0x0Fu].data(), bytes_per_pixel);
        }
    }
    return changed_;
}

}  // namespace web
