// Text in the graphics picture: the built-in 8x8 bitmap font (0) and the stroked fonts small (2),
// sans-serif (3), gothic (4) and complex (8), drawn from vector glyphs (platform/bitmap_font.cpp
// and platform/stroke_font.cpp draw them).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/drawing/picture.h"

namespace platform {

inline constexpr int font_default = 0;
inline constexpr int font_small = 2;
inline constexpr int font_sans_serif = 3;
inline constexpr int font_gothic = 4;
inline constexpr int font_complex = 8;

inline constexpr int horizontal_direction = 0;
// The horizontal drawing turned a quarter counter-clockwise about the anchor: the text runs
// upwards from it, the glyphs' tops facing left.
inline constexpr int vertical_direction = 1;

struct TextStyle {
    int font = font_default;
    int direction = horizontal_direction;
    int char_size = 1;
};

// Whether `font` is one of the fonts above; settextstyle keeps the default font for any other.
bool font_available(int font);

// Draws `text` with its top-left corner at (x, y) in `colour`, clipped to the picture. Any bytes
// will do: the bitmap font has a glyph for each of the 256 codes; the stroked fonts draw the
// printable ASCII codes 32 to 126 and skip the others, leaving no gap. An unknown font draws as
// the default font, a direction other than vertical as horizontal.
void draw_text(Picture& picture, int x, int y, std::string_view text, const TextStyle& style,
               std::uint8_t colour);

// The box of pixels that draw_text would set if the picture were unbounded (for layout checks
// and tests); `empty` when it would set none. Coordinates beyond the range of int saturate.
struct TextBounds {
    int left, top, right, bottom;
    bool empty;
};
TextBounds text_bounds(int x, int y, std::string_view text, const TextStyle& style);

}  // namespace platform
