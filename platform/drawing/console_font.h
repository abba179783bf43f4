// The console's glyphs: IBM code page 437 in 8 by 16 cells, one byte per pixel row from the top,
// the leftmost pixel in the top bit. 0xDD is the left half block.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

using ConsoleGlyph = std::array<std::uint8_t, 16>;

inline constexpr std::array<ConsoleGlyph, 256> console_font = {{
#include "platform/drawing/fonts/cp437_8x16.inc"
}};

}  // namespace platform
