#include "platform/stroke_font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>

#include "platform/raster.h"

namespace platform {
namespace {

// The default font: 8 by 8 cells, one byte per pixel row from the top, the leftmost pixel in the
// top bit. Debian has no 8x8 font of code page 437 itself; 865 differs from it only at 0x9B, 0x9D
// and 0xAF (o and O with a stroke and the currency sign for the cent, yen and right guillemet).
using BitmapGlyph = std::array<std::uint8_t, 8>;
constexpr std::array<BitmapGlyph, 256> default_glyphs = {{
#include "platform/fonts/cp865_8x8.inc"
}};
constexpr int default_cell = 8;

// The default font's cells grow by whole pixels: size n draws each glyph pixel as an n by n
// block, 0 counting as 1 and sizes beyond 10 as 10.
int default_scale(int char_size) { return std::clamp(char_size, 1, 10); }

struct StrokeGlyph {
    std::int8_t left;
    std::int8_t right;
    std::uint16_t first;
    std::uint16_t count;
};

struct StrokePoint {
    std::int8_t x;
    std::int8_t y;
};

constexpr StrokePoint pen_up{std::numeric_limits<std::int8_t>::min(), 0};

// Hershey's simplex, blackletter and complex roman faces.
namespace futural {
#include "platform/fonts/futural.inc"
}
namespace gothiceng {
#include "platform/fonts/gothiceng.inc"
}
namespace timesr {
#include "platform/fonts/timesr.inc"
}

// How a face sits in its text cell. Hershey units become pixels at `x_scale` and `y_scale` per
// unit at the design size, and the cell's top edge, where outtextxy anchors, lies at Hershey y
// `top`: far enough above the capitals (at -12) that the screens' labels, anchored on the top
// edge of their frames and bands, sit inside them.
struct StrokeFace {
    std::span<const StrokeGlyph> glyphs;
    std::span<const StrokePoint> points;
    double x_scale;
    double y_scale;
    double top;
};

// Small is the simplex face narrowed and shrunk, so that at size 7 the menu's words and the pause
// label fill their 100-pixel frames, centred, without touching them.
constexpr StrokeFace small_face{futural::glyphs, futural::points, 0.31, 0.35, -18};
// Sans-serif is the same face at its own proportions. The credits write their two lines 10
// pixels above the grey bars they have just drawn, so the glyphs hang low in the cell and, at
// size 3, sit on the bars.
constexpr StrokeFace sans_face{futural::glyphs, futural::points, 0.68, 0.68, -34};
// Gothic centres GAME OVER on its band, whose top edge is the anchor, and keeps the credits'
// address inside the lower band, whose top edge lies 5 pixels below the anchor. The two labels
// pull the width opposite ways (GAME OVER is drawn 80 pixels left of the centre, the longer
// address 133); this scale leaves each about 5 pixels off the centre.
constexpr StrokeFace gothic_face{gothiceng::glyphs, gothiceng::points, 0.82, 0.82, -26};
// Complex at size 9 gives the title on the loading screen and the menu, about 470 pixels wide.
constexpr StrokeFace complex_face{timesr::glyphs, timesr::points, 0.85, 0.85, -18};

const StrokeFace* stroke_face(int font) {
    switch (font) {
        case font_small:
            return &small_face;
        case font_sans_serif:
            return &sans_face;
        case font_gothic:
            return &gothic_face;
        case font_complex:
            return &complex_face;
        default:
            return nullptr;
    }
}

// The stroked fonts' scale for each size, as a multiple of the design size (sizes beyond 0 to 10
// count as the nearest end). 0 and 4 are the design size; 3, 7 and 9 give 3/4, 2 and 3 times it.
constexpr std::array<double, 11> stroke_scales = {
    1.0, 1.0 / 2, 2.0 / 3, 3.0 / 4, 1.0, 4.0 / 3, 5.0 / 3, 2.0, 5.0 / 2, 3.0, 4.0,
};

double stroke_scale(int char_size) {
    return stroke_scales[static_cast<std::size_t>(std::clamp(char_size, 0, 10))];
}

// Where the text's own axes point on the screen: along the text and down its glyphs.
struct Orientation {
    int along_x, along_y, down_x, down_y;
};

Orientation orientation(int direction) {
    if (direction == vertical_direction) return {0, -1, 1, 0};
    return {1, 0, 0, 1};
}

struct Point64 {
    std::int64_t x;
    std::int64_t y;
};

// A pixel at offset (along, down) in the text's frame, which has its origin at (x, y).
Point64 place(int x, int y, const Orientation& o, std::int64_t along, std::int64_t down) {
    return {x + o.along_x * along + o.down_x * down, y + o.along_y * along + o.down_y * down};
}

// Calls segment(from, to) for every stroke of the text in pixels, a lone point as a segment of
// length 0.
template <typename Segment>
void for_each_stroke(const StrokeFace& face, int x, int y, std::string_view text, const TextStyle& style,
                     Segment&& segment) {
    const double scale = stroke_scale(style.char_size);
    const double sx = face.x_scale * scale;
    const double sy = face.y_scale * scale;
    const Orientation o = orientation(style.direction);
    constexpr std::size_t first_code = ' ';
    double pen = 0;
    for (const char byte : text) {
        const std::size_t code = static_cast<unsigned char>(byte);
        if (code < first_code || code - first_code >= face.glyphs.size()) continue;
        const StrokeGlyph& glyph = face.glyphs[code - first_code];
        const auto points = face.points.subspan(glyph.first, glyph.count);
        const auto to_pixel = [&](const StrokePoint& p) {
            return place(x, y, o, std::llround(pen + (p.x - glyph.left) * sx),
                         std::llround((p.y - face.top) * sy));
        };
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (points[i].x == pen_up.x) continue;
            const bool starts = i == 0 || points[i - 1].x == pen_up.x;
            const bool ends = i + 1 == points.size() || points[i + 1].x == pen_up.x;
            if (starts && ends) {
                segment(to_pixel(points[i]), to_pixel(points[i]));
            } else if (!ends) {
                segment(to_pixel(points[i]), to_pixel(points[i + 1]));
            }
        }
        pen += (glyph.right - glyph.left) * sx;
    }
}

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

bool touches_screen(Point64 a, Point64 b) {
    return std::max(a.x, b.x) >= 0 && std::min(a.x, b.x) < screen_width && std::max(a.y, b.y) >= 0 &&
           std::min(a.y, b.y) < screen_height;
}

// Bresenham's line, both ends included. Only segments that touch the screen come here, and a
// glyph's strokes are short, so clipping pixel by pixel costs little.
void draw_segment(Picture& picture, Point64 a, Point64 b, std::uint8_t colour) {
    const std::int64_t dx = std::abs(b.x - a.x);
    const std::int64_t dy = -std::abs(b.y - a.y);
    const std::int64_t step_x = a.x < b.x ? 1 : -1;
    const std::int64_t step_y = a.y < b.y ? 1 : -1;
    std::int64_t error = dx + dy;
    for (;;) {
        raster::plot(picture, a.x, a.y, colour);
        if (a.x == b.x && a.y == b.y) return;
        const std::int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            a.x += step_x;
        }
        if (twice <= dx) {
            error += dx;
            a.y += step_y;
        }
    }
}

void fill_box(Picture& picture, Point64 a, Point64 b, std::uint8_t colour) {
    if (!touches_screen(a, b)) return;
    const std::int64_t top = std::max<std::int64_t>(std::min(a.y, b.y), 0);
    const std::int64_t bottom = std::min<std::int64_t>(std::max(a.y, b.y), screen_height - 1);
    for (std::int64_t row = top; row <= bottom; ++row)
        raster::horizontal_span(picture, a.x, b.x, row, colour);
}

class BoundsBuilder {
public:
    void add(Point64 p) {
        left_ = std::min(left_, p.x);
        right_ = std::max(right_, p.x);
        top_ = std::min(top_, p.y);
        bottom_ = std::max(bottom_, p.y);
    }
    TextBounds result() const {
        if (left_ > right_) return {0, 0, 0, 0, true};
        return {saturate(left_), saturate(top_), saturate(right_), saturate(bottom_), false};
    }

private:
    static int saturate(std::int64_t v) {
        return static_cast<int>(
            std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    std::int64_t left_ = std::numeric_limits<std::int64_t>::max();
    std::int64_t top_ = std::numeric_limits<std::int64_t>::max();
    std::int64_t right_ = std::numeric_limits<std::int64_t>::min();
    std::int64_t bottom_ = std::numeric_limits<std::int64_t>::min();
};

}  // namespace

bool font_available(int font) { return font == font_default || stroke_face(font) != nullptr; }

void draw_text(Picture& picture, int x, int y, std::string_view text, const TextStyle& style,
               std::uint8_t colour) {
    if (const StrokeFace* face = stroke_face(style.font)) {
        for_each_stroke(*face, x, y, text, style, [&](Point64 a, Point64 b) {
            if (touches_screen(a, b)) draw_segment(picture, a, b, colour);
        });
    } else {
        for_each_block(x, y, text, style, [&](Point64 a, Point64 b) { fill_box(picture, a, b, colour); });
    }
}

TextBounds text_bounds(int x, int y, std::string_view text, const TextStyle& style) {
    BoundsBuilder bounds;
    const auto add = [&](Point64 a, Point64 b) {
        bounds.add(a);
        bounds.add(b);
    };
    if (const StrokeFace* face = stroke_face(style.font)) {
        for_each_stroke(*face, x, y, text, style, add);
    } else {
        for_each_block(x, y, text, style, add);
    }
    return bounds.result();
}

}  // namespace platform
