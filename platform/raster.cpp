/*
 * Draws by writing palette indices into a row-major array of one byte a pixel. Each routine clips
 * before it writes, since row_start checks nothing, and masks the colour to four bits. rectangle
 * leaves both to the span routines.
 */
#include "raster.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace platform::raster {

namespace {

constexpr Coord last_x = screen_width - 1;
constexpr Coord last_y = screen_height - 1;

std::uint8_t* row_start(Picture& picture, Coord y) {
    return picture.pixels.data() + static_cast<std::ptrdiff_t>(y * screen_width);
}

// Eight pixels a store. Most spans are short, and the compiler's own expansion of a fill ("rep
// stos") is slow to start.
void fill_run(std::uint8_t* at, std::size_t count, std::uint8_t colour) {
    const auto value = static_cast<std::uint8_t>(colour & 0x0F);
    // The product repeats the value in all eight bytes, 5 giving 0x0505050505050505, so byte order
    // does not matter. memcpy stores it because a span may start at an unaligned address.
    const std::uint64_t eight = 0x0101010101010101u * value;
    for (; count >= sizeof eight; count -= sizeof eight, at += sizeof eight)
        std::memcpy(at, &eight, sizeof eight);
    for (; count > 0; --count) *at++ = value;
}

}  // namespace

void plot(Picture& picture, Coord x, Coord y, std::uint8_t colour) {
    if (x < 0 || x > last_x || y < 0 || y > last_y) return;
    row_start(picture, y)[x] = static_cast<std::uint8_t>(colour & 0x0F);
}

void horizontal_span(Picture& picture, Coord x0, Coord x1, Coord y, std::uint8_t colour) {
    if (x0 > x1) std::swap(x0, x1);
    // Spans wholly off the screen must go before the clamping: 700 to 800 would become 700 to 639,
    // a length of -60 that turns huge as a size_t.
    if (y < 0 || y > last_y || x1 < 0 || x0 > last_x) return;
    x0 = std::max<Coord>(x0, 0);
    x1 = std::min(x1, last_x);
    fill_run(row_start(picture, y) + x0, static_cast<std::size_t>(x1 - x0 + 1), colour);
}

void vertical_span(Picture& picture, Coord x, Coord y0, Coord y1, std::uint8_t colour) {
    if (y0 > y1) std::swap(y0, y1);
    if (x < 0 || x > last_x || y1 < 0 || y0 > last_y) return;
    y0 = std::max<Coord>(y0, 0);
    y1 = std::min(y1, last_y);
    const auto value = static_cast<std::uint8_t>(colour & 0x0F);
    for (Coord y = y0; y <= y1; ++y) row_start(picture, y)[x] = value;
}

// Each edge is clipped on its own, so a box partly off the screen shows no false edge along the
// border. Corners are written twice, in the same colour.
void rectangle(Picture& picture, Coord x0, Coord y0, Coord x1, Coord y1, std::uint8_t colour) {
    const Coord left = std::min(x0, x1);
    const Coord right = std::max(x0, x1);
    const Coord top = std::min(y0, y1);
    const Coord bottom = std::max(y0, y1);
    horizontal_span(picture, left, right, top, colour);
    vertical_span(picture, right, top, bottom, colour);
    horizontal_span(picture, left, right, bottom, colour);
    vertical_span(picture, left, top, bottom, colour);
}

}  // namespace platform::raster
