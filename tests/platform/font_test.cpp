#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/stroke_font.h"

namespace platform {

// For the checks' messages; found by argument-dependent lookup, so outside the unnamed namespace.
bool operator==(const TextBounds& a, const TextBounds& b) {
    if (a.empty || b.empty) return a.empty == b.empty;
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::ostream& operator<<(std::ostream& out, const TextBounds& b) {
    if (b.empty) return out << "(empty)";
    return out << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

namespace {

constexpr int midx = 319;
constexpr int midy = 239;
constexpr std::uint8_t ink = 15;

// The lit pixels of a picture that started all zero.
struct Drawn {
    std::vector<std::pair<int, int>> pixels;
    TextBounds box{0, 0, 0, 0, true};
};

Drawn lit_pixels(const Picture& picture) {
    Drawn drawn;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            if (picture.at(x, y) == 0) continue;
            drawn.pixels.emplace_back(x, y);
            if (drawn.box.empty) {
                drawn.box = {x, y, x, y, false};
            } else {
                drawn.box.left = std::min(drawn.box.left, x);
                drawn.box.right = std::max(drawn.box.right, x);
                drawn.box.bottom = y;
            }
        }
    }
    return drawn;
}

Drawn draw(int x, int y, std::string_view text, const TextStyle& style) {
    auto picture = std::make_unique<Picture>();
    draw_text(*picture, x, y, text, style, ink);
    return lit_pixels(*picture);
}

// ---------------------------------------------------------------------------------------------
// The screens' labels, drawn as the screens draw them, must sit where their frames and bands are.

// Where a label's pixels may go.
struct Region {
    std::string name;
    std::function<bool(int x, int y)> contains;
};

// Strictly inside the outline of the rectangle (left, top)-(right, bottom).
Region inside_frame(int left, int top, int right, int bottom) {
    return {"inside the frame (" + std::to_string(left) + ", " + std::to_string(top) + ")-(" +
                std::to_string(right) + ", " + std::to_string(bottom) + ")",
            [=](int x, int y) { return x > left && x < right && y > top && y < bottom; }};
}

// Inside a filled ellipse's outline: at least a pixel in from its curve, so that no outline pixel,
// which may lie half a pixel inside the curve, is covered.
Region inside_band(int cx, int cy, int rx, int ry) {
    return {"inside the band centred (" + std::to_string(cx) + ", " + std::to_string(cy) + ") radii " +
                std::to_string(rx) + ", " + std::to_string(ry),
            [=](int x, int y) {
                const double u = (x - cx) / (rx - 1.0);
                const double v = (y - cy) / (ry - 1.0);
                return u * u + v * v < 1.0;
            }};
}

struct Layout {
    std::string label;
    std::string text;
    TextStyle style;
    int x, y;
    Region region;
    int centre_x;  // where the label's middle belongs, or -1 when it need not be centred
    int centre_tolerance;
};

const Region title_area{"inside the border (1, 1)-(638, 478) and above y 200",
                        [](int x, int y) { return x > 1 && x < 638 && y > 1 && y < 200; }};
const Region on_screen{"on the screen", [](int x, int y) { return x <= 639 && y <= 479; }};

const TextStyle menu_style{small_font, horizontal_direction, 7};
const TextStyle game_over_style{gothic_font, horizontal_direction, 0};
const TextStyle credits_style{sans_serif_font, horizontal_direction, 3};

const std::vector<Layout> layouts = {
    {"menu START", "START", menu_style, midx - 27, midy + 10,
     inside_frame(midx - 50, midy + 10, midx + 50, midy + 35), midx, 4},
    {"menu CREDITS", "CREDITS", menu_style, midx - 38, midy + 50,
     inside_frame(midx - 50, midy + 50, midx + 50, midy + 75), midx, 4},
    {"menu EXIT", "EXIT", menu_style, midx - 19, midy + 90,
     inside_frame(midx - 50, midy + 90, midx + 50, midy + 115), midx, 4},
    {"pause label", "PAUSED", menu_style, midx - 35, midy - 11,
     inside_frame(midx - 50, midy - 10, midx + 50, midy + 10), midx, 4},
    {"game over", "GAME OVER", game_over_style, midx - 80, midy - 40, inside_band(319, 219, 297, 20), midx,
     6},
    {"credits address", "zorvik@example.com", game_over_style, midx - 133, midy,
     inside_band(319, 264, 198, 20), midx, 8},
    {"title", "QUORBINEX", {complex_font, horizontal_direction, 9}, 30, 20, title_area, -1, 0},
    {"credits first line", "created by,", credits_style, 20, 370, on_screen, -1, 0},
    {"credits second line", "...zorvik", credits_style, 538, 400, on_screen, -1, 0},
};

class ScreenLayout : public testing::TestWithParam<Layout> {};

TEST_P(ScreenLayout, LabelFitsByItsBoundsAndByItsPixels) {
    const Layout& l = GetParam();
    const TextBounds bounds = text_bounds(l.x, l.y, l.text, l.style);
    const Drawn drawn = draw(l.x, l.y, l.text, l.style);
    ASSERT_FALSE(bounds.empty);
    EXPECT_EQ(drawn.box, bounds);

    for (const auto& [x, y] : {std::pair{bounds.left, bounds.top}, std::pair{bounds.right, bounds.bottom}}) {
        EXPECT_TRUE(l.region.contains(x, y))
            << "corner (" << x << ", " << y << ") of " << bounds << " not " << l.region.name;
    }
    std::vector<std::pair<int, int>> outside;
    std::ranges::copy_if(drawn.pixels, std::back_inserter(outside),
                         [&](const std::pair<int, int>& p) { return !l.region.contains(p.first, p.second); });
    EXPECT_TRUE(outside.empty()) << outside.size() << " pixels, the first (" << outside.front().first << ", "
                                 << outside.front().second << "), not " << l.region.name;

    if (l.centre_x >= 0) {
        EXPECT_NEAR((drawn.box.left + drawn.box.right) / 2.0, l.centre_x, l.centre_tolerance) << drawn.box;
    }
}

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.label; }

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout, testing::ValuesIn(layouts), [](const auto& test_info) {
    std::string name = test_info.param.label;
    std::ranges::replace(name, ' ', '_');
    return name;
});

TEST(ScreenLayout, TitleSpansMostOfTheScreen) {
    const TextBounds bounds = text_bounds(30, 20, "QUORBINEX", {complex_font, horizontal_direction, 9});
    EXPECT_GE(bounds.right - bounds.left + 1, 400) << bounds;
}

}  // namespace
}  // namespace platform
