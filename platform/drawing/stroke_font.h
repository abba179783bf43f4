// The stroked fonts, small (2), sans-serif (3), gothic (4) and complex (8), drawn from Hershey's
// vector glyphs: the printable ASCII codes 32 to 126, the others skipped.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/drawing/picture.h"
#include "platform/drawing/text.h"
#include "platform/drawing/text_geometry.h"

namespace platform {

// Whether `font` is one of the stroked fonts.
bool is_stroke_font(int font);

// These two take a style whose font is a stroked one.
void draw_stroke_text(Picture& picture, int x, int y, std::string_view text, const TextStyle& style,
                      std::uint8_t colour);

void add_stroke_text_bounds(text_geometry::BoundsBuilder& bounds, int x, int y, std::string_view text,
                            const TextStyle& style);

}  // namespace platform
