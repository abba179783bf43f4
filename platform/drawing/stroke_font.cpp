#include "platform/drawing/stroke_font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>

#include "platform/drawing/raster.h"

namespace platform {
namespace {

using namespace text_geometry;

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
#include "platform/drawing/fonts/futural.inc"
}
namespace gothiceng {
#include "platform/drawing/fonts/gothiceng.inc"
}
namespace timesr {
#include "platform/drawing/fonts/timesr.inc"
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

}  // namespace

bool is_stroke_font(int font) { return stroke_face(font) != nullptr; }

void draw_stroke_text(Picture& picture, int x, int y, std::string_view text, const TextStyle& style,
                      std::uint8_t colour) {
    for_each_stroke(*stroke_face(style.font), x, y, text, style, [&](Point64 a, Point64 b) {
        if (touches_screen(a, b)) draw_segment(picture, a, b, colour);
    });
}

void add_stroke_text_bounds(BoundsBuilder& bounds, int x, int y, std::string_view text,
                            const TextStyle& style) {
    for_each_stroke(*stroke_face(style.font), x, y, text, style, bounds);
}

}  // namespace platform
