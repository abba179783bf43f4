#include "tools/icon/icon_image.h"

#include <algorithm>
#include <cmath>

#include "game/game.h"
#include "platform/graphics.h"
#include "platform/hosting/run/idle_host.h"
#include "platform/machine.h"

namespace icon {

namespace {

constexpr int ball_x = 100, ball_y = 100;
constexpr int background_colour = 8;  // play's dark grey

// The square of the picture around the ball that becomes the icon: a plain icon leaves a thin
// margin, a maskable one keeps the ball within the middle four fifths the system never cuts.
int source_side(int ball_diameter, Shape shape) {
    return shape == Shape::plain ? ball_diameter + 6 : ball_diameter * 5 / 4 + 2;
}

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;  // colour premultiplied by alpha
};

// How much of the output pixel `out` (of `out_count`) covers source pixel `in` (of `in_count`).
double overlap(int out, int out_count, int in, int in_count) {
    const double scale = static_cast<double>(in_count) / out_count;
    const double from = std::max<double>(out * scale, in), to = std::min<double>((out + 1) * scale, in + 1);
    return std::max(0.0, to - from) / scale;
}

}  // namespace

std::uint32_t Image::rgb_at(int x, int y) const {
    const std::size_t at = static_cast<std::size_t>(y * size + x) * 4;
    return static_cast<std::uint32_t>(rgba[at] << 16 | rgba[at + 1] << 8 | rgba[at + 2]);
}

std::uint8_t Image::alpha_at(int x, int y) const {
    return rgba[static_cast<std::size_t>(y * size + x) * 4 + 3];
}

Image draw_icon(int size, Shape shape) {
    platform::IdleHost host;  // only the picture is wanted: the ball is drawn without a window
    platform::attach(host);
    int driver = 0, mode = 0;
    platform::initgraph(&driver, &mode, "");
    game::reset_state();
    if (shape == Shape::maskable) platform::setbkcolor(background_colour);
    game::x = ball_x;
    game::y = ball_y;
    game::draw_ball();
    const platform::Picture& picture = platform::machine().picture;

    const int side = source_side(2 * game::r + 1, shape);
    const int left = ball_x - side / 2, top = ball_y - side / 2;
    // Where nothing was drawn a plain icon is clear; a maskable one shows play's background.
    const auto source = [&](int x, int y) {
        const std::uint8_t index = picture.at(left + x, top + y);
        if (index == 0 && shape == Shape::plain) return Rgba{};
        const std::uint32_t rgb = picture.colour_at(left + x, top + y);
        return Rgba{static_cast<double>(rgb >> 16 & 0xFF), static_cast<double>(rgb >> 8 & 0xFF),
                    static_cast<double>(rgb & 0xFF), 1};
    };

    Image image{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size) * 4)};
    for (int out_y = 0; out_y < size; ++out_y)
        for (int out_x = 0; out_x < size; ++out_x) {
            Rgba sum;
            for (int y = out_y * side / size; y <= std::min(side - 1, (out_y + 1) * side / size); ++y) {
                const double wy = overlap(out_y, size, y, side);
                if (wy == 0) continue;
                for (int x = out_x * side / size; x <= std::min(side - 1, (out_x + 1) * side / size); ++x) {
                    const double w = wy * overlap(out_x, size, x, side);
                    const Rgba pixel = source(x, y);
                    sum.r += w * pixel.r * pixel.a;
                    sum.g += w * pixel.g * pixel.a;
                    sum.b += w * pixel.b * pixel.a;
                    sum.a += w * pixel.a;
                }
            }
            const auto channel = [](double value) {
                return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
            };
            std::uint8_t* out = &image.rgba[static_cast<std::size_t>(out_y * size + out_x) * 4];
            if (sum.a > 0) {
                out[0] = channel(sum.r / sum.a);
                out[1] = channel(sum.g / sum.a);
                out[2] = channel(sum.b / sum.a);
            }
            out[3] = channel(sum.a * 255);
        }
    return image;
}

}  // namespace icon
