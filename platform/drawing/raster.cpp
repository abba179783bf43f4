/*
 * Draws clipped columns and box outlines into the picture; rectangle sorts its corners and hands
 * each edge to a span routine.
 */
#include "platform/drawing/raster.h"

#include <algorithm>
#include <utility>

namespace platform::raster {

void vertical_span(Picture& picture, Coord x, Coord y0, Coord y1, std::uint8_t colour) {
    if (y0 > y1) std::swap(y0, y1);
    // Past this test the clamped range holds at least one row, so y0 is a valid index: -5 to 3
    // becomes 0 to 3.
    if (x < 0 || x > last_x || y1 < 0 || y0 > last_y) return;
    y0 = std::max<Coord>(y0, 0);
    y1 = std::min(y1, last_y);
    const auto value = static_cast<std::uint8_t>(colour & 0x0F);
    // Down the column from row to row, one row's width at a time.
    std::uint8_t* pixel = picture.row(static_cast<int>(y0)).data() + x;
    for (Coord y = y0; y <= y1; ++y, pixel += screen_width) *pixel = value;
}

void rectangle(Picture& picture, Coord x0, Coord y0, Coord x1, Coord y1, std::uint8_t colour) {
    const Coord left = std::min(x0, x1);
    const Coord right = std::max(x0, x1);
    const Coord top = std::min(y0, y1);
    const Coord bottom = std::max(y0, y1);
    // Each edge is clipped on its own, so a box partly off the screen gets no false edge at the
    // border.
    horizontal_span(picture, left, right, top, colour);
    vertical_span(picture, right, top, bottom, colour);
    horizontal_span(picture, left, right, bottom, colour);
    vertical_span(picture, left, top, bottom, colour);
}

}  // namespace platform::raster
