#include "platform/drawing/bitmap_font.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/drawing/raster.h"

namespace platform {
namespace {

using namespace text_geometry;

// The default font: 8 by 8 cells, one byte per pixel row from the top, the leftmost pixel in the
// top bit. Debian has no 8x8 font of code page 437 itself; 865 differs from it only at 0x9B, 0x9D
// and 0xAF (o and O with a stroke and the currency sign for the cent, yen and right guillemet).
using BitmapGlyph = std::array<std::uint8_t, 8>;
constexpr std::array<BitmapGlyph, 256> default_glyphs = {{
#include "platform/drawing/fonts/cp865_8x8.inc"
}};
constexpr int default_cell = 8;

// The default font's cells grow by whole pixels: size n draws each glyph pixel as an n by n
// block, 0 counting as 1 and sizes beyond 10 as 10.
int default_scale(int char_size) { return std::clamp(char_size, 1, 10); }

// Calls block(corner, opposite corner) for every glyph pixel of the text, the block that it
// becomes at the style's size.
template <typename Block>
void for_each_block(int x, int y, std::string_view text, const TextStyle& style, Block&& block) {
    const int scale = default_scale(style.char_size);
    const Orientation o = orientation(style.direction);
    std::int64_t cell_along = 0;
    for (const char byte : text) {
        const BitmapGlyph& glyph = default_glyphs[static_cast<unsigned char>(byte)];
        for (int row = 0; row < default_cell; ++row) {
            for (int column = 0; column < default_cell; ++column) {
                if (!(glyph[static_cast<std::size_t>(row)] & (0x80 >> column))) continue;
                const std::int64_t along = cell_along + column * scale;
                const std::int64_t down = row * scale;
                block(place(x, y, o, along, down), place(x, y, o, along + scale - 1, down + scale - 1));
            }
        }
        cell_along += default_cell * scale;
    }
}

void fill_box(Picture& picture, Point64 a, Point64 b, std::uint8_t colour) {
    if (!touches_screen(a, b)) return;
    const std::int64_t top = std::max<std::int64_t>(std::min(a.y, b.y), 0);
    const std::int64_t bottom = std::min<std::int64_t>(std::max(a.y, b.y), screen_height - 1);
    for (std::int64_t row = top; row <= bottom; ++row)
        raster::horizontal_span(picture, a.x, b.x, row, colour);
}

}  // namespace

void draw_bitmap_text(Picture& picture, int x, int y, std::string_view text, const TextStyle& style,
                      std::uint8_t colour) {
    for_each_block(x, y, text, style, [&](Point64 a, Point64 b) { fill_box(picture, a, b, colour); });
}

void add_bitmap_text_bounds(BoundsBuilder& bounds, int x, int y, std::string_view text,
                            const TextStyle& style) {
    for_each_block(x, y, text, style, bounds);
}

}  // namespace platform
