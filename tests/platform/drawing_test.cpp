/*
 * Tests the drawing calls by running them and reading back the machine's picture, its drawing
 * state and the recorded trace. The helpers turn a picture into a set of pixels, which is compared
 * with a set worked out separately: from the ellipse formula, from a rectangle's edges, or from
 * another drawing of the same shape. The first tests attach their own host to try opening graphics
 * and failing to; the others use the Drawing fixture. Since drawings add up in one picture, a test
 * calls cleardevice before each shape it wants to see alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <queue>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/drawing/uint128.h"
#include "platform/graphics.h"
#include "platform/hosting/run/idle_host.h"
#include "platform/machine.h"
#include "tests/platform/graphics_fixture.h"
#include "tests/platform/recording_tracer.h"

namespace platform {
namespace {

using testing_support::RecordingTracer;

using Pixel = std::pair<int, int>;  // x, y on the screen
using PixelSet = std::set<Pixel>;

// A pixel's offset from a centre: at the largest radii its squared products pass 64 bits, so the
// promise is worked out on magnitudes in 128.
using Offset = std::int64_t;

UInt128 square(Offset value) {
    // UInt128 is built from an unsigned value here, so the sign has to go first: -3 gives 9,
    // whereas converting it directly would square 2^64 - 3.
    const auto magnitude = static_cast<std::uint64_t>(value < 0 ? -value : value);
    return UInt128(magnitude) * UInt128(magnitude);
}

// These are palette indexes as the pixels hold them, to be compared with at(); colour_at() gives
// the colour shown, such as 0x00AAAA for cyan.
constexpr int blue = 1;
constexpr int cyan = 3;
constexpr int light_grey = 7;
constexpr int dark_grey = 8;
constexpr int solid_fill = 1;

// Compares indexes, so the result stays the same when setbkcolor changes what an index looks like.
PixelSet pixels_of(const Picture& picture, int index) {
    PixelSet found;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            if (picture.at(x, y) == index) found.insert({x, y});
        }
    }
    return found;
}

// A pixel counts as drawn when its index is not 0. Something painted in colour 0 is therefore
// blank here, while dark grey on a dark grey background still counts as drawn.
PixelSet drawn_pixels(const Picture& picture) {
    PixelSet found;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            if (picture.at(x, y) != 0) found.insert({x, y});
        }
    }
    return found;
}

// The promise the shapes make: an offset from the centre is inside the ellipse with radii a and
// b when it lies inside the real ellipse with semi-axes a + 1/2 and b + 1/2; its edge is the
// inside pixels with a horizontal or vertical neighbour outside, and the outline is the edge
// without the pixels at its corners (those with an edge neighbour both beside and above or below).
bool inside_ellipse(Offset dx, Offset dy, Offset a, Offset b) {
    // With p = 2a + 1 and q = 2b + 1 the ellipse is 4dx²/p² + 4dy²/q² <= 1, and multiplying by
    // p²q² leaves whole numbers with no rounding. For a = b = 1 the limit is 81: offset (1, 1)
    // gives 36 + 36 = 72 and is inside, (2, 0) gives 144 and is outside.
    const UInt128 p2 = square(2 * a + 1);
    const UInt128 q2 = square(2 * b + 1);
    return 4 * square(dx) * q2 + 4 * square(dy) * p2 <= p2 * q2;
}

bool on_edge(Offset dx, Offset dy, Offset a, Offset b) {
    return inside_ellipse(dx, dy, a, b) &&
           (!inside_ellipse(dx + 1, dy, a, b) || !inside_ellipse(dx - 1, dy, a, b) ||
            !inside_ellipse(dx, dy + 1, a, b) || !inside_ellipse(dx, dy - 1, a, b));
}

bool on_outline(Offset dx, Offset dy, Offset a, Offset b) {
    if (!on_edge(dx, dy, a, b)) return false;
    // For a = b = 1 the inside is a block of 3 by 3 whose edge is all but the centre. (1, 1) has
    // the edge pixels (0, 1) beside it and (1, 0) above or below it, so it is dropped; (1, 0) has
    // none beside it and stays. The outline is the four pixels straight out from the centre.
    const bool beside = on_edge(dx + 1, dy, a, b) || on_edge(dx - 1, dy, a, b);
    const bool above_or_below = on_edge(dx, dy + 1, a, b) || on_edge(dx, dy - 1, a, b);
    return !(beside && above_or_below);
}

// Every screen pixel tested one by one against the promise: slow, and independent of how the
// shapes find their rows.
PixelSet expected_outline(int cx, int cy, int a, int b) {
    PixelSet expected;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            // The centre may lie off the screen. Pixels of the shape out there are not visited, so
            // a shape wholly outside gives an empty set.
            if (on_outline(Offset{x} - cx, Offset{y} - cy, a, b)) expected.insert({x, y});
        }
    }
    return expected;
}

// The direction of a pixel from the centre in degrees, 0 right and 90 up, from 0 to 360.
double angle_of(Pixel pixel, int cx, int cy) {
    // Screen y grows downwards, so the difference is taken as cy - y to make up positive. A pixel
    // straight below the centre gives -90, which the next line turns into 270.
    const double degrees = std::atan2(cy - pixel.second, pixel.first - cx) * 180.0 / std::numbers::pi;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

// Diagonal neighbours count too, so the result is 0 to 8. The pixel itself is left out.
int neighbours_in(const PixelSet& set, Pixel pixel) {
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if ((dx != 0 || dy != 0) && set.count({pixel.first + dx, pixel.second + dy})) ++count;
        }
    }
    return count;
}

bool eight_connected(const PixelSet& set) {
    // An empty set passes, so a test that must see something drawn has to check for that
    // separately.
    if (set.empty()) return true;
    PixelSet reached{*set.begin()};
    std::queue<Pixel> pending;
    pending.push(*set.begin());
    while (!pending.empty()) {
        const Pixel at = pending.front();
        pending.pop();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const Pixel next{at.first + dx, at.second + dy};
                // insert reports whether the pixel was new. Each pixel is queued once at most,
                // which is what ends the search on a closed curve.
                if (set.count(next) && reached.insert(next).second) pending.push(next);
            }
        }
    }
    return reached.size() == set.size();
}

class Drawing : public testing_support::InGraphicsMode {
protected:
    // A reference to the live picture: later drawing shows through it. To compare before and
    // after, a test keeps a PixelSet, which is a copy.
    static const Picture& picture() { return machine().picture; }
};

TEST(Initgraph, OpensThe640By480ModeWithAClearScreen) {
    IdleHost host;
    RecordingTracer tracer;
    attach(host, &tracer);
    // Dirties the picture first; otherwise the check for a clear screen could pass without any
    // clearing.
    machine().picture.pixels.fill(5);
    int driver = 0;
    int mode = 0;
    initgraph(&driver, &mode, "c:\\gfx");
    EXPECT_EQ(driver, 9);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(machine().graphics, GraphicsStatus::open);
    EXPECT_TRUE(drawn_pixels(machine().picture).empty());
    ASSERT_EQ(tracer.calls.size(), 1u);
    EXPECT_EQ(tracer.calls[0].op, "initgraph");
    using Arg = std::variant<int, std::string>;
    // The trace holds both numbers as they were before the call, 0 and 0, although initgraph has
    // by now written 9 and 2 through the pointers.
    EXPECT_EQ(tracer.calls[0].args, (std::vector<Arg>{0, 0, std::string("c:\\gfx")}));
    EXPECT_FALSE(tracer.calls[0].ret.has_value());
}

TEST(Initgraph, WithoutADisplayTheFirstDrawingCallEndsTheProgramWith255) {
    IdleHost host(false);
    attach(host);
    int driver = 0;
    int mode = 0;
    initgraph(&driver, &mode, "c:\\gfx");
    // The failure is reported through driver, and initgraph itself returns. The run ends later, at
    // the first call that has to draw or set something.
    EXPECT_LT(driver, 0);
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), 479);
    ::testing::internal::CaptureStdout();
    // Ending the program arrives as a RunEnd exception, so the test can catch it and look at the
    // status. Getting past setbkcolor without one is a failure.
    try {
        setbkcolor(dark_grey);
        ADD_FAILURE() << "setbkcolor returned";
    } catch (const RunEnd& ended) {
        EXPECT_EQ(ended.status, 255);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "\nGraphics error: graphics not initialized (use 'initgraph')\n\n");
    EXPECT_TRUE(drawn_pixels(machine().picture).empty());
}

TEST(Initgraph, EveryCallThatNeedsTheDeviceFailsUntilGraphicsOpen) {
    // Each name must match the op in the trace, since it is compared with the last recorded call
    // below. The lambdas capture nothing, which lets them convert to plain function pointers.
    const std::vector<std::pair<std::string, void (*)()>> calls = {
        {"setbkcolor", [] { setbkcolor(1); }},
        {"cleardevice", [] { cleardevice(); }},
        {"setcolor", [] { setcolor(1); }},
        {"setfillstyle", [] { setfillstyle(1, 3); }},
        {"rectangle", [] { rectangle(1, 1, 5, 5); }},
        {"circle", [] { circle(5, 5, 3); }},
        {"arc", [] { arc(5, 5, 0, 90, 3); }},
        {"fillellipse", [] { fillellipse(5, 5, 3, 2); }},
        {"settextstyle", [] { settextstyle(2, 0, 7); }},
        {"outtextxy", [] { outtextxy(5, 5, "A"); }},
    };
    for (const bool initgraph_called : {false, true}) {
        for (const auto& [name, call] : calls) {
            SCOPED_TRACE(name + (initgraph_called ? " after a failed initgraph" : " before initgraph"));
            // A new host and tracer for each pair, so that the trace examined below holds nothing
            // from the call tried before.
            IdleHost host(false);
            RecordingTracer tracer;
            attach(host, &tracer);
            if (initgraph_called) {
                int driver = 0;
                int mode = 0;
                initgraph(&driver, &mode, "");
            }
            ::testing::internal::CaptureStdout();
            // Stays -1 if the call returns normally, which the comparison with 255 then reports.
            int status = -1;
            try {
                call();
            } catch (const RunEnd& ended) {
                status = ended.status;
            }
            EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                      "\nGraphics error: graphics not initialized (use 'initgraph')\n\n");
            EXPECT_EQ(status, 255);
            // Must be an ASSERT: back() on an empty vector is undefined.
            ASSERT_FALSE(tracer.calls.empty());
            EXPECT_EQ(tracer.calls.back().op, name);  // the call that failed is in the trace
            EXPECT_TRUE(drawn_pixels(machine().picture).empty());
        }
    }
}

// Their order within one call's arguments is the compiler's choice, so a trace that held them
// would differ between compilers.
TEST_F(Drawing, QueriesReturnTheScreenSizeAndStayOutOfTheTrace) {
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), 479);
    rectangle(1, 1, getmaxx() - 1, getmaxy() - 1);
    // Three calls were made beforehand besides the two inside the arguments, yet the rectangle is
    // the one entry, and it holds the computed 638 and 478.
    ASSERT_EQ(tracer_.calls.size(), 1u);
    EXPECT_EQ(tracer_.calls[0].op, "rectangle");
    using Arg = std::variant<int, std::string>;
    EXPECT_EQ(tracer_.calls[0].args, (std::vector<Arg>{1, 1, 638, 478}));
}

TEST_F(Drawing, EveryOperationIsTracedWithItsArgumentsInTheGamesOrder) {
    using Arg = std::variant<int, std::string>;
    setbkcolor(8);
    cleardevice();
    setcolor(3);
    setfillstyle(1, 7);
    rectangle(1, 2, 3, 4);
    circle(10, 20, 5);
    arc(30, 40, 230, -20, 10);
    fillellipse(50, 60, 7, 8);
    settextstyle(8, 0, 9);
    outtextxy(30, 20, "QUORBINEX");
    const std::vector<std::pair<std::string, std::vector<Arg>>> expected = {
        {"setbkcolor", {8}},
        {"cleardevice", {}},
        {"setcolor", {3}},
        {"setfillstyle", {1, 7}},
        {"rectangle", {1, 2, 3, 4}},
        {"circle", {10, 20, 5}},
        {"arc", {30, 40, 230, -20, 10}},
        {"fillellipse", {50, 60, 7, 8}},
        {"settextstyle", {8, 0, 9}},
        {"outtextxy", {30, 20, std::string("QUORBINEX")}},
    };
    // The loop indexes both lists by the same i, so a difference in length has to stop the test
    // here. Angles are expected as given: -20 is not turned into 340 in the trace.
    ASSERT_EQ(tracer_.calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(tracer_.calls[i].op, expected[i].first);
        EXPECT_EQ(tracer_.calls[i].args, expected[i].second) << expected[i].first;
        EXPECT_FALSE(tracer_.calls[i].ret.has_value()) << expected[i].first;
    }
}

TEST_F(Drawing, SetbkcolorRepaintsEveryBackgroundPixelOldAndNew) {
    setcolor(cyan);
    rectangle(10, 10, 100, 50);
    const PixelSet frame = pixels_of(picture(), cyan);
    // Background pixels hold index 0, and this call changes the colour that entry shows. Pixels
    // drawn before and after the call therefore agree without being repainted, and the cyan ones
    // are left alone.
    setbkcolor(dark_grey);
    EXPECT_EQ(picture().colour_at(0, 0), 0x555555u);    // old background
    EXPECT_EQ(picture().colour_at(50, 30), 0x555555u);  // inside the frame
    EXPECT_EQ(picture().colour_at(10, 10), 0x00AAAAu);  // the frame keeps its colour
    EXPECT_EQ(pixels_of(picture(), cyan), frame);
    setcolor(dark_grey);
    // These pixels now hold index 8 while the background holds 0, and both show as 0x555555. They
    // look erased but still count as drawn until cleardevice sets them to 0.
    rectangle(10, 10, 100, 50);  // drawing in the background's colour erases, as the game does
    EXPECT_EQ(picture().colour_at(10, 10), 0x555555u);
    cleardevice();
    EXPECT_TRUE(drawn_pixels(picture()).empty());
    EXPECT_EQ(picture().colour_at(320, 240), 0x555555u);  // entry 0 still shows dark grey
}

TEST_F(Drawing, ColoursOutsideTheSixteenAreTakenModulo16) {
    // The remainder must not be negative: -1 gives 15, where C++'s own -1 % 16 gives -1. INT_MIN
    // is a multiple of 16 and gives 0.
    const std::vector<std::pair<int, int>> cases = {{19, 3}, {-1, 15}, {16, 0}, {255, 15}, {INT_MIN, 0}};
    for (const auto& [given, index] : cases) {
        SCOPED_TRACE(given);
        cleardevice();
        setcolor(light_grey);
        // A grey pixel goes down first, so that a colour which comes out as 0 has something to
        // overwrite; on a cleared screen the check would pass even if nothing were drawn.
        rectangle(0, 0, 0, 0);
        setcolor(given);
        rectangle(0, 0, 0, 0);
        EXPECT_EQ(picture().at(0, 0), index);
        setfillstyle(solid_fill, given);
        setcolor(blue);
        fillellipse(100, 100, 5, 5);
        EXPECT_EQ(picture().at(100, 100), index);
        setbkcolor(given);
        EXPECT_EQ(picture().palette[0], index);
    }
    for (const std::uint8_t value : picture().pixels) ASSERT_LT(value, 16);
}

TEST_F(Drawing, CleardeviceKeepsTheDrawingState) {
    setcolor(cyan);
    setfillstyle(solid_fill, light_grey);
    settextstyle(2, 0, 7);
    cleardevice();
    const DrawingState& state = machine().drawing;
    EXPECT_EQ(state.colour, cyan);
    EXPECT_EQ(state.fill_style, solid_fill);
    EXPECT_EQ(state.fill_colour, light_grey);
    EXPECT_EQ(state.text.font, 2);
    EXPECT_EQ(state.text.direction, 0);
    EXPECT_EQ(state.text.char_size, 7);
    // Drawing shows that the kept state is also used: the centre takes the fill colour and (54,
    // 50), four pixels to the right, the outline colour.
    fillellipse(50, 50, 4, 4);
    EXPECT_EQ(picture().at(50, 50), light_grey);
    EXPECT_EQ(picture().at(54, 50), cyan);
}

TEST_F(Drawing, AFontThatIsNotBuiltInLeavesTheDefaultFontAtSize1) {
    // Both font and size fall back, so the 7 asked for is lost. Font 4 below is accepted, and its
    // size 0 is stored as given, not raised to 1.
    settextstyle(11, 0, 7);
    EXPECT_EQ(machine().drawing.text.font, 0);
    EXPECT_EQ(machine().drawing.text.char_size, 1);
    settextstyle(4, 0, 0);
    EXPECT_EQ(machine().drawing.text.font, 4);
    EXPECT_EQ(machine().drawing.text.char_size, 0);
}

TEST_F(Drawing, OuttextxyWritesInTheDrawingColourFromItsTopLeftCorner) {
    setcolor(blue);
    settextstyle(4, 0, 0);
    outtextxy(239, 199, "GAME OVER");
    const PixelSet text = drawn_pixels(picture());
    // The loop below would pass on an empty set, so text that draws nothing has to fail here.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(pixels_of(picture(), blue), text);
    for (const auto& [x, y] : text) {
        EXPECT_GE(x, 239);
        EXPECT_GE(y, 199);
    }
}

// The pixels of a rectangle's outline, listed edge by edge without any clipping.
PixelSet expected_rectangle(long left, long top, long right, long bottom) {
    // Puts the corners in order first, so that the loops below can run upwards whichever corners
    // were given.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    PixelSet expected;
    const auto keep = [&](long x, long y) {
        if (x >= 0 && x < screen_width && y >= 0 && y < screen_height) {
            expected.insert({static_cast<int>(x), static_cast<int>(y)});
        }
    };
    // The loop is cut to one pixel beyond the screen on either side. INT_MIN to INT_MAX thus takes
    // 642 steps, and keep drops the two outside; without the cut it would take billions.
    for (long x = std::max(left, -1L); x <= std::min(right, 640L); ++x) {
        keep(x, top);
        keep(x, bottom);
    }
    for (long y = std::max(top, -1L); y <= std::min(bottom, 480L); ++y) {
        keep(left, y);
        keep(right, y);
    }
    return expected;
}

TEST_F(Drawing, RectanglesAreOutlinesWithTheirCornersInAnyOrderClippedAtEveryEdge) {
    struct Case {
        int left, top, right, bottom;
    };
    const std::vector<Case> cases = {
        {10, 20, 110, 70},           // wholly on the screen
        {0, 0, 639, 479},            // the play border, on the screen's edge
        {-5, 100, 50, 200},          // past the left edge
        {600, 100, 700, 200},        // past the right edge
        {100, -30, 200, 40},         // past the top
        {100, 450, 200, 520},        // past the bottom
        {-1000, -1000, 1000, 1000},  // round the whole screen: nothing shows
        {-1000, 10, 1000, 20},       // across it: two full rows
        {269, 229, 369, 249},        // the pause label's frame
        {1, 1, 736, 478},            // the widest curtain rectangle
        {5, 5, 5, 5},                // a single pixel
        {5, 5, 5, 50},               // a line
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {INT_MIN, 3, INT_MAX, 3},
    };
    for (const Case& c : cases) {
        const PixelSet expected = expected_rectangle(c.left, c.top, c.right, c.bottom);
        // The same two diagonals, each named from either end. All four orders must match the one
        // expected set.
        const std::vector<Case> orders = {{c.left, c.top, c.right, c.bottom},
                                          {c.right, c.bottom, c.left, c.top},
                                          {c.right, c.top, c.left, c.bottom},
                                          {c.left, c.bottom, c.right, c.top}};
        for (const Case& order : orders) {
            SCOPED_TRACE(std::to_string(order.left) + "," + std::to_string(order.top) + " " +
                         std::to_string(order.right) + "," + std::to_string(order.bottom));
            cleardevice();
            setcolor(cyan);
            rectangle(order.left, order.top, order.right, order.bottom);
            EXPECT_EQ(pixels_of(picture(), cyan), expected);
            // Equal sizes mean that nothing was drawn in a colour other than cyan, which the line
            // above would not notice.
            EXPECT_EQ(drawn_pixels(picture()).size(), expected.size());
        }
    }
}

TEST_F(Drawing, CirclesAndEllipsesKeepTheirPromiseWhereverTheyLie) {
    struct Case {
        int x, y, x_radius, y_radius;
    };
    const std::vector<Case> cases = {
        {320, 240, 0, 0},
        {320, 240, 1, 1},
        {320, 240, 2, 2},
        {320, 240, 20, 20},
        {319, 239, 402, 402},  // the last game-over ring, wholly off the screen
        {319, 239, 399, 399},  // a ring that reaches the corners
        {0, 0, 50, 50},
        {639, 479, 50, 50},
        {-30, 240, 40, 40},
        {660, 240, 40, 40},
        {320, -30, 40, 40},
        {320, 500, 40, 40},
        {638, 388, 8, 8},
        {0, 418, 8, 8},
        {319, 219, 297, 20},
        {319, 264, 198, 20},
        {319, 219, 0, 20},
        {100, 100, 37, 0},
        {320, 240, 3, 200},
        {-29000, 240, 29300, 29300},  // a huge circle whose edge crosses the screen
        {320, 240, 30000, 30000},     // round the whole screen: nothing shows
        {320, -40000, 100, 40200},    // a tall ellipse reaching down into the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " radii " +
                     std::to_string(c.x_radius) + "," + std::to_string(c.y_radius));
        const PixelSet expected = expected_outline(c.x, c.y, c.x_radius, c.y_radius);
        cleardevice();
        setcolor(blue);
        setfillstyle(solid_fill, cyan);
        fillellipse(c.x, c.y, c.x_radius, c.y_radius);
        EXPECT_EQ(pixels_of(picture(), blue), expected);
        PixelSet inside;
        // What was drawn and is not outline must be fill: it has to be cyan and, by the check
        // below, lie within the ellipse.
        for (const Pixel& p : drawn_pixels(picture())) {
            if (!expected.count(p)) inside.insert(p);
        }
        EXPECT_EQ(pixels_of(picture(), cyan), inside);  // everything else drawn is the fill
        for (const auto& [x, y] : inside) {
            ASSERT_TRUE(inside_ellipse(Offset{x} - c.x, Offset{y} - c.y, c.x_radius, c.y_radius));
        }
        // With equal radii circle must give the very outline that fillellipse drew, this time with
        // nothing inside it.
        if (c.x_radius == c.y_radius) {
            cleardevice();
            circle(c.x, c.y, c.x_radius);
            EXPECT_EQ(drawn_pixels(picture()), expected);
            EXPECT_EQ(pixels_of(picture(), blue), expected);
        }
    }
}

TEST_F(Drawing, CircleOutlinesAreClosedOnePixelWideAndSymmetric) {
    // 239 is the largest radius that fits round (320, 240), as 240 + 239 = 479 is the last row. A
    // larger circle would be cut, and its loose ends would break the count of two neighbours.
    for (const int radius : {2, 3, 4, 5, 7, 8, 10, 13, 20, 57, 100, 239}) {
        SCOPED_TRACE(radius);
        cleardevice();
        setcolor(light_grey);
        circle(320, 240, radius);
        const PixelSet outline = drawn_pixels(picture());
        EXPECT_TRUE(eight_connected(outline));
        for (const Pixel& p : outline) {
            // Exactly two neighbours: a closed curve with no spare pixels.
            EXPECT_EQ(neighbours_in(outline, p), 2) << p.first << "," << p.second;
            const int dx = p.first - 320;
            const int dy = p.second - 240;
            // Mirrored left to right, top to bottom and, with dx and dy swapped, across the
            // diagonal. Together these cover all eight parts of the circle.
            EXPECT_TRUE(outline.count({320 - dx, 240 + dy}));
            EXPECT_TRUE(outline.count({320 + dx, 240 - dy}));
            EXPECT_TRUE(outline.count({320 + dy, 240 + dx}));
            EXPECT_LT(std::abs(std::hypot(dx, dy) - radius), 1.0);
        }
        EXPECT_TRUE(outline.count({320 + radius, 240}));
        EXPECT_TRUE(outline.count({320, 240 - radius}));
        EXPECT_FALSE(outline.count({320 + radius + 1, 240}));
    }
}

TEST_F(Drawing, EllipseOutlinesAreClosedAndSymmetric) {
    // All of these fit on the screen whole: the widest spans columns 23 to 617. {60, 59} is almost
    // a circle, and {3, 20} and {20, 3} are the same shape turned.
    for (const auto& [a, b] :
         std::vector<std::pair<int, int>>{{297, 20}, {198, 20}, {3, 20}, {20, 3}, {60, 59}}) {
        SCOPED_TRACE(std::to_string(a) + "," + std::to_string(b));
        cleardevice();
        setcolor(blue);
        setfillstyle(solid_fill, cyan);
        fillellipse(320, 240, a, b);
        const PixelSet outline = pixels_of(picture(), blue);
        EXPECT_TRUE(eight_connected(outline));
        for (const Pixel& p : outline) {
            EXPECT_EQ(neighbours_in(outline, p), 2) << p.first << "," << p.second;
            // 640 - x is x mirrored in column 320, and 480 - y is y mirrored in row 240. The
            // diagonal is left out, because an ellipse with unequal radii does not have that
            // symmetry.
            EXPECT_TRUE(outline.count({640 - p.first, p.second}));
            EXPECT_TRUE(outline.count({p.first, 480 - p.second}));
        }
        EXPECT_TRUE(outline.count({320 + a, 240}));
        EXPECT_TRUE(outline.count({320, 240 + b}));
    }
}

TEST_F(Drawing, RadiusZeroDrawsTheCentrePixel) {
    setcolor(cyan);
    circle(100, 100, 0);
    arc(200, 100, 230, 40, 0);
    setfillstyle(solid_fill, light_grey);
    fillellipse(300, 100, 0, 0);
    // The ellipse's one pixel is cyan and not light grey: inside and outline are the same pixel
    // there, and the outline wins.
    EXPECT_EQ(pixels_of(picture(), cyan), (PixelSet{{100, 100}, {200, 100}, {300, 100}}));
    EXPECT_EQ(drawn_pixels(picture()).size(), 3u);
}

TEST_F(Drawing, FillellipsePaintsTheInsideInTheFillColourThenTheOutline) {
    setcolor(blue);
    circle(100, 100, 20);
    const PixelSet ring = pixels_of(picture(), blue);
    cleardevice();
    setfillstyle(solid_fill, cyan);
    fillellipse(100, 100, 20, 20);
    EXPECT_EQ(pixels_of(picture(), blue), ring);  // the ball's outline is its circle
    EXPECT_EQ(picture().at(100, 100), cyan);
    // Column 120 is the outline, so 119 is the last filled pixel on this row and 121 the first one
    // outside.
    EXPECT_EQ(picture().at(119, 100), cyan);
    EXPECT_EQ(picture().at(121, 100), 0);
    for (const int pattern : {2, 5, 11, 12}) {  // patterned fills are drawn solid
        setfillstyle(pattern, light_grey);
        fillellipse(100, 100, 20, 20);
        // Two pixels side by side are tested, since a single one could happen to fall on a set dot
        // of a pattern.
        EXPECT_EQ(picture().at(100, 100), light_grey) << pattern;
        EXPECT_EQ(picture().at(101, 100), light_grey) << pattern;
    }
    setfillstyle(0, cyan);  // the empty fill paints the background
    setcolor(light_grey);
    // The corners lie about 14 pixels from the centre, so the whole rectangle is inside the
    // ellipse of radius 20. The empty fill has to wipe it out, leaving the ring as the only light
    // grey.
    rectangle(90, 90, 110, 110);
    fillellipse(100, 100, 20, 20);
    EXPECT_EQ(picture().at(100, 100), 0);
    EXPECT_EQ(picture().at(90, 95), 0);
    EXPECT_EQ(pixels_of(picture(), light_grey), ring);
}

TEST_F(Drawing, ArcsArePiecesOfTheirCircleAcrossTheirAngleSpan) {
    struct Case {
        int x, y, start, end, radius;
        // first is start brought into 0 to 360, and sweep is how far the arc turns anticlockwise
        // from there. For 290 to -20 the end is the same as 340, so the sweep is 50.
        double first, sweep;  // the span in degrees
    };
    const std::vector<Case> cases = {
        {320, 240, 0, 90, 30, 0, 90},
        {320, 240, 90, 180, 30, 90, 90},
        {320, 240, 45, 135, 25, 45, 90},
        {320, 240, 350, 10, 40, 350, 20},
        {320, 240, 300, 60, 17, 300, 120},
        {320, 240, 10, 350, 40, 10, 340},
        {320, 240, 230, 40, 20, 230, 170},
        {320, 240, 290, -20, 10, 290, 50},
        {320, 240, -90, 0, 33, 270, 90},
        {320, 240, 30, 31, 100, 30, 1},
        {320, 240, 720, 810, 12, 0, 90},
        {320, 240, 179, 181, 60, 179, 2},
        // Big circles whose centres lie off the screen, with the arc on it.
        {-700, 240, 350, 10, 1000, 350, 20},
        {320, 1200, 80, 100, 1000, 80, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end) + " radius " +
                     std::to_string(c.radius));
        cleardevice();
        setcolor(light_grey);
        circle(c.x, c.y, c.radius);
        // The full circle is cut by the same screen edges as the arc, so the two can be compared
        // even when the centre is off the screen.
        const PixelSet ring = drawn_pixels(picture());
        cleardevice();
        arc(c.x, c.y, c.start, c.end, c.radius);
        const PixelSet drawn = drawn_pixels(picture());
        ASSERT_FALSE(drawn.empty());
        for (const Pixel& p : ring) {
            // Adding 720 keeps the value positive, as fmod keeps the sign of its first argument.
            // For an arc from 350, a pixel at 5 degrees gives 375, so 15 past the start and within
            // a sweep of 20.
            const double past_start = std::fmod(angle_of(p, c.x, c.y) - c.first + 720.0, 360.0);
            // A pixel exactly on the starting ray may come out as just under 360 through rounding,
            // so that end is let in as well.
            const bool within = past_start <= c.sweep + 1e-9 || past_start >= 360.0 - 1e-9;
            // Works both ways: ring pixels within the span must be drawn, and those outside it
            // must not.
            EXPECT_EQ(drawn.count(p) == 1, within)
                << p.first << "," << p.second << " past the start by " << past_start;
        }
        for (const Pixel& p : drawn) EXPECT_TRUE(ring.count(p)) << p.first << "," << p.second;
        EXPECT_TRUE(eight_connected(drawn));
    }
}

TEST_F(Drawing, TheBallsArcsLieOnItsLowerRightCentredOn315Degrees) {
    // From one span to the next the start moves up by 12 degrees and the end down by 12, so the
    // middle stays put: 230 to 400 and 290 to 340 both centre on 315.
    const std::vector<std::pair<int, int>> spans = {{230, 40}, {242, 28}, {254, 16},
                                                    {266, 4},  {278, -8}, {290, -20}};
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const int radius = 20 - 2 * static_cast<int>(i);
        SCOPED_TRACE(radius);
        cleardevice();
        setcolor(blue);
        arc(100, 100, spans[i].first, spans[i].second, radius);
        const PixelSet drawn = drawn_pixels(picture());
        ASSERT_FALSE(drawn.empty());
        for (const Pixel& p : drawn) {
            // Mirrored in the 315-degree diagonal (screen dx and dy swap), the arc is itself.
            EXPECT_TRUE(drawn.count({100 + (p.second - 100), 100 + (p.first - 100)}));
        }
        // Only the first four reach from below 270 degrees to beyond 0 degrees.
        EXPECT_EQ(drawn.count({100 + radius, 100}) == 1, i < 4);  // 0 degrees
        // The fourth span, 266 to 4, still includes 270 and 0; the fifth, 278 to 352, misses both.
        EXPECT_EQ(drawn.count({100, 100 + radius}) == 1, i < 4);  // 270 degrees
        EXPECT_FALSE(drawn.count({100, 100 - radius}));           // 90 degrees
        EXPECT_FALSE(drawn.count({100 - radius, 100}));           // 180 degrees
        EXPECT_TRUE(eight_connected(drawn));
        // The sweep falls by 24 a step, from 170 to 50, so half of it goes from 85 to 25.
        const double half_sweep = (170.0 - 24.0 * static_cast<double>(i)) / 2.0;
        for (const Pixel& p : drawn) {
            // Gives the signed distance from 315, between -180 and 180. A pixel at 10 degrees
            // gives 235 - 180 = 55, although 10 - 315 alone would be -305.
            const double from_315 = std::fmod(angle_of(p, 100, 100) - 315.0 + 540.0, 360.0) - 180.0;
            EXPECT_LE(std::abs(from_315), half_sweep + 1e-9) << p.first << "," << p.second;
        }
    }
}

TEST_F(Drawing, ArcAnglesAreTakenModulo360) {
    const auto arc_pixels = [&](int start, int end) {
        cleardevice();
        setcolor(cyan);
        arc(320, 240, start, end, 50);
        return drawn_pixels(picture());
    };
    EXPECT_EQ(arc_pixels(278, -8), arc_pixels(278, 352));
    EXPECT_EQ(arc_pixels(290, -20), arc_pixels(290, 340));
    EXPECT_EQ(arc_pixels(-90, -45), arc_pixels(270, 315));
    // INT_MIN % 360 is -128, hence the + 360 to reach 232; INT_MAX % 360 is already positive at
    // 127.
    EXPECT_EQ(arc_pixels(INT_MIN, INT_MAX), arc_pixels(INT_MIN % 360 + 360, INT_MAX % 360));
    cleardevice();
    circle(320, 240, 50);
    const PixelSet ring = drawn_pixels(picture());
    // 0 and 360 have the same remainder, just as equal angles do, yet here the whole ring is
    // wanted and for 90, 90 a single pixel. The two cases must be told apart before the angles are
    // reduced.
    EXPECT_EQ(arc_pixels(0, 360), ring);  // a whole turn
    EXPECT_EQ(arc_pixels(90, -270), ring);
    EXPECT_EQ(arc_pixels(90, 90), (PixelSet{{320, 190}}));  // equal angles: the ray's own pixel
    EXPECT_TRUE(arc_pixels(30, 30).empty());                // no pixel lies exactly at 30 degrees
}

TEST_F(Drawing, ShapesCutByTheEdgesAreTheirWholeShapeMovedThere) {
    // The ball meets every edge and corner; each cut shape must be its whole self moved there,
    // whatever shapes were drawn before it.
    const auto drawn_at = [&](int x, int y, const std::function<void(int, int)>& draw) {
        // Wipes the picture but keeps the colours, which is why setting them once before the loops
        // is enough.
        cleardevice();
        draw(x, y);
        return drawn_pixels(picture());
    };
    const std::vector<std::pair<std::string, std::function<void(int, int)>>> shapes = {
        {"ball arc", [](int x, int y) { arc(x, y, 230, 40, 20); }},
        {"small arc", [](int x, int y) { arc(x, y, 290, -20, 10); }},
        {"whole arc", [](int x, int y) { arc(x, y, 0, 360, 15); }},
        {"circle", [](int x, int y) { circle(x, y, 8); }},
        {"ellipse", [](int x, int y) { fillellipse(x, y, 20, 20); }},
        {"wide ellipse", [](int x, int y) { fillellipse(x, y, 230, 20); }},
        {"largest small arc", [](int x, int y) { arc(x, y, 10, 350, 239); }},
    };
    const std::vector<std::pair<int, int>> places = {{0, 0},   {639, 479}, {5, 240},   {634, 240},
                                                     {320, 3}, {320, 476}, {-15, -15}, {650, 470}};
    setcolor(blue);
    setfillstyle(solid_fill, cyan);
    for (const auto& [name, draw] : shapes) {
        // Every shape fits round (320, 240) uncut, the largest with radius 239, so this set is
        // complete and can serve as the model for all the places.
        const PixelSet whole = drawn_at(320, 240, draw);
        for (const auto& [x, y] : places) {
            SCOPED_TRACE(name + " at " + std::to_string(x) + "," + std::to_string(y));
            PixelSet moved;
            for (const auto& [px, py] : whole) {
                // Moves the model by the distance between the centres: for a shape at (0, 0), its
                // pixel (340, 240) lands on (20, 0). Whatever falls off the screen is dropped.
                const int mx = px + x - 320, my = py + y - 240;
                if (mx >= 0 && mx < 640 && my >= 0 && my < 480) moved.insert({mx, my});
            }
            // Shapes of nearly the same size and angles first: more than the few kept at once.
            for (const int near : {-1, 1}) {
                // drawn_at clears the picture afterwards, so these shapes can affect the result
                // only through something the drawing code remembers, such as rows kept for a shape
                // that differs by one pixel or ten degrees.
                arc(100, 100, 230 + 10 * near, 40, 20);
                arc(100, 100, 290, -20 + 10 * near, 10);
                arc(100, 100, 0, 360, 15 + near);
                fillellipse(100, 100, 20 + near, 20);
                fillellipse(100, 100, 230, 20 + near);
            }
            EXPECT_EQ(drawn_at(x, y, draw), moved);
        }
    }
}

TEST_F(Drawing, NegativeRadiiDrawNothing) {
    setcolor(cyan);
    setfillstyle(solid_fill, light_grey);
    circle(320, 240, -5);
    arc(320, 240, 0, 360, -5);
    // One negative radius is enough to draw nothing, whichever of the two it is.
    fillellipse(320, 240, -5, 5);
    fillellipse(320, 240, 5, -5);
    // INT_MIN has no positive counterpart in an int, so negating it would overflow.
    circle(320, 240, INT_MIN);
    EXPECT_TRUE(drawn_pixels(picture()).empty());
}

TEST_F(Drawing, ExtremeSizesAndPlacesStayInsideThePicture) {
    // Run under AddressSanitizer these also prove that nothing is written out of bounds.
    const std::vector<int> values = {INT_MIN, -100000, -1, 0, 319, 639, 100000, INT_MAX};
    setcolor(light_grey);
    setfillstyle(solid_fill, cyan);
    for (const int centre : values) {
        // For 1 << 30 even the doubled radius no longer fits in an int. INT_MIN is left out
        // because the rectangle call below negates the radius, and -INT_MAX is the furthest that
        // can go.
        for (const int radius : {0, 5, 30000, 1 << 30, INT_MAX}) {
            circle(centre, 240, radius);
            circle(320, centre, radius);
            arc(centre, centre, 10, 350, radius);
            fillellipse(centre, 240, radius, 20);
            fillellipse(320, centre, 20, radius);
            fillellipse(centre, centre, radius, radius);
            rectangle(centre, centre, radius, -radius);
        }
    }
    for (const std::uint8_t value : picture().pixels) ASSERT_LT(value, 16);
    // A circle as big as an int allows, centred just off the top, still crosses the screen.
    cleardevice();
    // The lowest point lies on row -INT_MAX + 100 + INT_MAX = 100, so row 100 is drawn and row 101
    // is not. An error of one pixel in a radius of two thousand million would show.
    circle(320, -INT_MAX + 100, INT_MAX);
    const PixelSet bottom = drawn_pixels(picture());
    EXPECT_TRUE(bottom.count({320, 100}));
    EXPECT_FALSE(bottom.count({320, 101}));
}

}  // namespace
}  // namespace platform
