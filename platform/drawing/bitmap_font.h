// The default font: a bitmap of 8 by 8 cells for each of the 256 codes, grown by whole pixels.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/drawing/picture.h"
#include "platform/drawing/text.h"
#include "platform/drawing/text_geometry.h"

namespace platform {

void draw_bitmap_text(Picture& picture, int x, int y, std::string_view text, const TextStyle& style,
                      std::uint8_t colour);

void add_bitmap_text_bounds(text_geometry::BoundsBuilder& bounds, int x, int y, std::string_view text,
                            const TextStyle& style);

}  // namespace platform
