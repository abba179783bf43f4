// Clipped drawing into the picture: pixels, spans and rectangles. Every routine accepts any
// coordinates and touches only pixels of the screen, and its cost grows with what is visible,
// not with what lies off the screen.
#pragma once

#include <cstdint>

#include "picture.h"

namespace platform::raster {

// Wide enough that a centre plus a radius, both ints, never overflows.
using Coord = std::int64_t;

// Colours are palette indices; only the low four bits are used, so the picture never holds
// anything but 0 to 15.
inline std::uint8_t palette_index(int colour) { return static_cast<std::uint8_t>(colour & 0x0F); }

void plot(Picture& picture, Coord x, Coord y, std::uint8_t colour);

// The pixels from x0 to x1 of row y, both ends included, in either order.
void horizontal_span(Picture& picture, Coord x0, Coord x1, Coord y, std::uint8_t colour);
// The pixels from y0 to y1 of column x, both ends included, in either order.
void vertical_span(Picture& picture, Coord x, Coord y0, Coord y1, std::uint8_t colour);

// The one-pixel outline of the box with corners (x0, y0) and (x1, y1), given in any order: its
// top, right, bottom and left edges.
void rectangle(Picture& picture, Coord x0, Coord y0, Coord x1, Coord y1, std::uint8_t colour);

}  // namespace platform::raster
