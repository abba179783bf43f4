/*
 * Sends each text request to the stroked or the bitmap font code by the style's font number.
 * Drawing and measuring make the same choice, so a box describes the font that would draw. A
 * number that is not a stroked font's goes to the bitmap code.
 */
#include "platform/drawing/text.h"

#include "platform/drawing/bitmap_font.h"
#include "platform/drawing/stroke_font.h"
#include "platform/drawing/text_geometry.h"

namespace platform {

bool font_available(int font) { return font == font_default || is_stroke_font(font); }

void draw_text(Picture& picture, int x, int y, std::string_view text, const TextStyle& style,
               std::uint8_t colour) {
    if (is_stroke_font(style.font)) {
        draw_stroke_text(picture, x, y, text, style, colour);
    } else {
        draw_bitmap_text(picture, x, y, text, style, colour);
    }
}

TextBounds text_bounds(int x, int y, std::string_view text, const TextStyle& style) {
    text_geometry::BoundsBuilder bounds;
    if (is_stroke_font(style.font)) {
        add_stroke_text_bounds(bounds, x, y, text, style);
    } else {
        add_bitmap_text_bounds(bounds, x, y, text, style);
    }
    return bounds.result();
}

}  // namespace platform
