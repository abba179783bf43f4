// What the two kinds of font share: the text's frame on the screen, turned for its direction, and
// the box that a text's pixels fill.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/drawing/picture.h"
#include "platform/drawing/text.h"

namespace platform::text_geometry {

// Where the text's own axes point on the screen: along the text and down its glyphs.
struct Orientation {
    int along_x, along_y, down_x, down_y;
};

inline Orientation orientation(int direction) {
    if (direction == vertical_direction) return {0, -1, 1, 0};
    return {1, 0, 0, 1};
}

struct Point64 {
    std::int64_t x;
    std::int64_t y;
};

// A pixel at offset (along, down) in the text's frame, which has its origin at (x, y).
inline Point64 place(int x, int y, const Orientation& o, std::int64_t along, std::int64_t down) {
    return {x + o.along_x * along + o.down_x * down, y + o.along_y * along + o.down_y * down};
}

inline bool touches_screen(Point64 a, Point64 b) {
    return std::max(a.x, b.x) >= 0 && std::min(a.x, b.x) < screen_width && std::max(a.y, b.y) >= 0 &&
           std::min(a.y, b.y) < screen_height;
}

// Takes in the corners of each block or the ends of each stroke that a text draws.
class BoundsBuilder {
public:
    void operator()(Point64 a, Point64 b) {
        add(a);
        add(b);
    }
    TextBounds result() const {
        if (left_ > right_) return {0, 0, 0, 0, true};
        return {saturate(left_), saturate(top_), saturate(right_), saturate(bottom_), false};
    }

private:
    void add(Point64 p) {
        left_ = std::min(left_, p.x);
        right_ = std::max(right_, p.x);
        top_ = std::min(top_, p.y);
        bottom_ = std::max(bottom_, p.y);
    }
    static int saturate(std::int64_t v) {
        return static_cast<int>(
            std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    std::int64_t left_ = std::numeric_limits<std::int64_t>::max();
    std::int64_t top_ = std::numeric_limits<std::int64_t>::max();
    std::int64_t right_ = std::numeric_limits<std::int64_t>::min();
    std::int64_t bottom_ = std::numeric_limits<std::int64_t>::min();
};

}  // namespace platform::text_geometry
