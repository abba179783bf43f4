// The program's icon: the game's ball as the game draws it, at any size, for the desktop and the
// page. A plain icon is the ball on nothing; a maskable one (the page's, which the system may
// cut to a circle or a rounded square) is the ball inside the safe middle, on the background of
// play.
#pragma once

#include <cstdint>
#include <vector>

namespace icon {

enum class Shape { plain, maskable };

struct Image {
    int size = 0;                    // width and height
    std::vector<std::uint8_t> rgba;  // row by row, four bytes a pixel, alpha not premultiplied

    std::uint32_t rgb_at(int x, int y) const;
    std::uint8_t alpha_at(int x, int y) const;
};

// The ball drawn by the game into its picture, scaled to `size` by the area each output pixel
// covers, so that a small icon stays round and a large one keeps the ball's own pixels.
Image draw_icon(int size, Shape shape);

}  // namespace icon
