// The screen as the game sees it: 640 by 480 palette indices, and the palette that says which
// of the sixteen standard colours each index shows.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace platform {

inline constexpr int screen_width = 640;
inline constexpr int screen_height = 480;

// The sixteen colours of the EGA/VGA palette, as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> standard_colours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

struct Picture {
    // Row-major, one byte per pixel, each 0 to 15.
    std::array<std::uint8_t, screen_width * screen_height> pixels{};
    // Entry e shows standard colour palette[e]; setbkcolor changes entry 0 only.
    std::array<std::uint8_t, 16> palette{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

    // Row y, 0 to screen_height - 1, from its left edge.
    std::span<std::uint8_t, screen_width> row(int y) {
        return std::span<std::uint8_t, screen_width>(pixels.data() + row_offset(y), screen_width);
    }
    std::span<const std::uint8_t, screen_width> row(int y) const {
        return std::span<const std::uint8_t, screen_width>(pixels.data() + row_offset(y), screen_width);
    }

    std::uint8_t at(int x, int y) const { return row(y)[static_cast<std::size_t>(x)]; }
    std::uint32_t colour_at(int x, int y) const { return standard_colours[palette[at(x, y)]]; }

private:
    static std::size_t row_offset(int y) { return static_cast<std::size_t>(y) * screen_width; }
};

// A rectangle of the picture, in its pixels.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Area&) const = default;
};

inline constexpr Area whole_picture{0, 0, screen_width, screen_height};

// What a host puts on its display: bytes R, G, B, A per pixel (canvas ImageData and PNG order),
// through the palette. `out` holds the whole picture, four bytes a pixel in the order of
// Picture::pixels; only the pixels of `area`, which lies on the picture, are written.
void to_rgba_bytes(const Picture& picture, std::span<std::uint8_t> out, const Area& area = whole_picture);

}  // namespace platform
