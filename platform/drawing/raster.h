// Clipped drawing into the picture: pixels, spans and rectangles. Every routine accepts any
// coordinates and touches only pixels of the screen, and its cost grows with what is visible,
// not with what lies off the screen.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/drawing/picture.h"

namespace platform::raster {

// Wide enough that a centre plus a radius, both ints, never overflows.
using Coord = std::int64_t;

// Colours are palette indices; only the low four bits are used, so the picture never holds
// anything but 0 to 15.
inline std::uint8_t palette_index(int colour) { return static_cast<std::uint8_t>(colour & 0x0F); }

inline constexpr Coord last_x = screen_width - 1;
inline constexpr Coord last_y = screen_height - 1;

// Eight pixels a store. Most runs are short, and the compiler's own expansion of a fill ("rep
// stos") is slow to start.
inline void fill_run(std::uint8_t* at, std::size_t count, std::uint8_t colour) {
    const auto value = static_cast<std::uint8_t>(colour & 0x0F);
    const std::uint64_t eight = 0x0101010101010101u * value;
    for (; count >= sizeof eight; count -= sizeof eight, at += sizeof eight)
        std::memcpy(at, &eight, sizeof eight);
    for (; count > 0; --count) *at++ = value;
}

// The two routines below are inline: the shapes call them for every run of every row.
inline void plot(Picture& picture, Coord x, Coord y, std::uint8_t colour) {
    if (x < 0 || x > last_x || y < 0 || y > last_y) return;
    picture.row(static_cast<int>(y))[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(colour & 0x0F);
}

// The pixels from x0 to x1 of row y, both ends included, in either order.
inline void horizontal_span(Picture& picture, Coord x0, Coord x1, Coord y, std::uint8_t colour) {
    if (x0 > x1) std::swap(x0, x1);
    if (y < 0 || y > last_y || x1 < 0 || x0 > last_x) return;
    x0 = std::max<Coord>(x0, 0);
    x1 = std::min(x1, last_x);
    fill_run(picture.row(static_cast<int>(y)).data() + x0, static_cast<std::size_t>(x1 - x0 + 1), colour);
}
// The pixels from y0 to y1 of column x, both ends included, in either order.
void vertical_span(Picture& picture, Coord x, Coord y0, Coord y1, std::uint8_t colour);

// The one-pixel outline of the box with corners (x0, y0) and (x1, y1), given in any order: its
// top, right, bottom and left edges.
void rectangle(Picture& picture, Coord x0, Coord y0, Coord x1, Coord y1, std::uint8_t colour);

}  // namespace platform::raster
