#include "platform/drawing/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/drawing/raster.h"
#include "platform/drawing/uint128.h"

namespace platform::raster {

namespace {

// Products of squared radii need up to 128 bits; radii below 2^14 fit in 64.
using Wide = UInt128;
constexpr Coord narrow_radius_limit = Coord{1} << 14;

// The rows of the digital ellipse with radii a and b: (x, k) is inside when
// 4x²(2b+1)² + 4k²(2a+1)² <= (2a+1)²(2b+1)², worked out in `Unsigned`.
template <class Unsigned>
class EllipseRows {
public:
    EllipseRows(Coord a, Coord b) : a_(a), b_(b), p_(2 * a + 1), q_(2 * b + 1), q2_(wide(q_) * wide(q_)) {}

    Coord height() const { return b_; }

    // The largest x such that (x, k) is inside, for 0 <= k; -1 for a row beyond the ellipse.
    Coord half_width(Coord k) const {
        if (k > b_) return -1;
        const Unsigned bound = row_bound(k);
        // A floating-point estimate, corrected by the exact test.
        const double q = static_cast<double>(q_);
        const double share = static_cast<double>(q_ - 2 * k) * static_cast<double>(q_ + 2 * k) / (q * q);
        auto x =
            std::clamp<Coord>(static_cast<Coord>(0.5 * static_cast<double>(p_) * std::sqrt(share)), 0, a_);
        while (x < a_ && inside(x + 1, bound)) ++x;
        while (x > 0 && !inside(x, bound)) --x;
        return x;
    }

    // The same, knowing the half-width of the row before, nearer the centre, which bounds it.
    // Row to row the width mostly shrinks by a few pixels, and a few steps cost less than a
    // square root.
    Coord half_width_after(Coord k, Coord before) const {
        if (k > b_) return -1;
        const Unsigned bound = row_bound(k);
        for (Coord x = before, steps = 0; steps < 8; --x, ++steps) {
            if (inside(x, bound)) return x;  // x reaches 0 at the latest, which is always inside
        }
        return half_width(k);
    }

private:
    static Unsigned wide(Coord value) { return static_cast<Unsigned>(static_cast<std::uint64_t>(value)); }

    Unsigned row_bound(Coord k) const { return wide(p_) * wide(p_) * (q2_ - 4 * wide(k) * wide(k)); }
    bool inside(Coord x, Unsigned bound) const { return 4 * wide(x) * wide(x) * q2_ <= bound; }

    Coord a_, b_, p_, q_;
    Unsigned q2_;
};

// One row of the outline: the offsets lo to hi from the centre column, on both sides of it.
// When lo is 0 the two sides meet in one run.
struct OutlineRow {
    Coord y;
    Coord lo;
    Coord hi;
};

// The outline's part of row k, from the half-widths of rows k - 1, k and k + 1 (taken by their
// distance from the centre, so row -1 is row 1). A pixel is on the outline when its neighbour in
// the row outward lies outside, or it ends its row. Where a vertical run meets a horizontal one,
// that rule leaves a pixel at the corner that the curve does not need; it is left out, so every
// pixel of the outline has exactly two neighbours.
OutlineRow outline_row(Coord y, Coord inner_width, Coord width, Coord outer_width) {
    const Coord lo = std::min(outer_width + 1, width);
    const bool spare_corner = inner_width == width && lo < width;
    return {y, lo, spare_corner ? width - 1 : width};
}

// Calls visit(OutlineRow) for every row of the ellipse centred on row cy that lies on the
// screen, top to bottom within each half.
template <class Rows, class Visit>
void for_each_visible_row(Coord cy, const Rows& rows, Visit visit) {
    const Coord last_y = screen_height - 1;
    const auto run = [&](Coord k_first, Coord k_last, Coord direction) {
        if (k_first > k_last) return;
        Coord inner = rows.half_width(k_first == 0 ? 1 : k_first - 1);
        Coord width = rows.half_width(k_first);
        for (Coord k = k_first; k <= k_last; ++k) {
            const Coord outer = rows.half_width_after(k + 1, width);
            visit(outline_row(cy + direction * k, inner, width, outer));
            inner = width;
            width = outer;
        }
    };
    // Above the centre, row cy - k; below it, row cy + k. The centre row belongs to the first.
    run(std::max<Coord>(0, cy - last_y), std::min(rows.height(), cy), -1);
    run(std::max<Coord>(1, -cy), std::min(rows.height(), last_y - cy), 1);
}

// Calls visit(OutlineRow) for the visible rows of the ellipse with radii a and b centred on row
// cy, in the narrowest arithmetic that holds its products.
template <class Visit>
void for_each_visible_row(Coord cy, Coord a, Coord b, Visit visit) {
    if (a < narrow_radius_limit && b < narrow_radius_limit) {
        for_each_visible_row(cy, EllipseRows<std::uint64_t>(a, b), visit);
    } else {
        for_each_visible_row(cy, EllipseRows<Wide>(a, b), visit);
    }
}

// Calls paint(x0, x1) for the runs of the outline row: one across the centre, or one each side.
template <class Paint>
void for_each_run(Coord cx, const OutlineRow& row, Paint paint) {
    if (row.lo == 0) {
        paint(cx - row.hi, cx + row.hi);
        return;
    }
    paint(cx - row.hi, cx - row.lo);
    paint(cx + row.lo, cx + row.hi);
}

// A direction on the screen with y pointing up, scaled by 2^30. Multiples of 45 degrees come
// out exact, so the pixels on those rays are decided without rounding doubt.
struct Direction {
    Coord x;
    Coord y;
};

// cos(d) scaled by 2^30 for every whole degree d of a quadrant, worked out once.
Coord scaled_cosine(Coord degrees) {
    static const std::array<Coord, 91> table = [] {
        std::array<Coord, 91> cosines{};
        for (std::size_t d = 0; d < cosines.size(); ++d) {
            const double radians = static_cast<double>(d) * std::numbers::pi / 180.0;
            cosines[d] = static_cast<Coord>(std::llround(std::ldexp(std::cos(radians), 30)));
        }
        return cosines;
    }();
    return table[static_cast<std::size_t>(degrees)];
}

Direction direction_of(Coord degrees) {
    const Coord within_quadrant = degrees % 90;
    Direction d{scaled_cosine(within_quadrant), scaled_cosine(90 - within_quadrant)};
    for (Coord quarter = degrees / 90; quarter > 0; --quarter) d = {-d.y, d.x};
    return d;
}

Coord modulo_360(Coord degrees) { return ((degrees % 360) + 360) % 360; }

Coord cross(Direction u, Direction v) { return u.x * v.y - u.y * v.x; }

class AngleSpan {
public:
    AngleSpan(int start_degrees, int end_degrees)
        : start_(modulo_360(start_degrees)),
          sweep_(modulo_360(modulo_360(end_degrees) - start_)),
          whole_(sweep_ == 0 && start_degrees != end_degrees),
          from_(direction_of(start_)),
          to_(direction_of(start_ + sweep_)) {}

    // Whether the offset v from the centre points into the span. The centre itself, the whole
    // of a circle of radius 0, belongs to every span.
    bool contains(Direction v) const {
        if (whole_ || (v.x == 0 && v.y == 0)) return true;
        const Coord after_start = cross(from_, v);
        const Coord before_end = cross(v, to_);
        if (sweep_ == 0) return after_start == 0 && from_.x * v.x + from_.y * v.y > 0;
        if (sweep_ <= 180) return after_start >= 0 && before_end >= 0;
        return after_start >= 0 || before_end >= 0;
    }

    // Spans that contain the same directions compare equal.
    bool operator==(const AngleSpan& other) const {
        return whole_ == other.whole_ && (whole_ || (start_ == other.start_ && sweep_ == other.sweep_));
    }

private:
    Coord start_;
    Coord sweep_;
    bool whole_;
    Direction from_;
    Direction to_;
};

void arc_run(Picture& picture, Coord cx, Coord cy, Coord y, Coord x0, Coord x1, const AngleSpan& span,
             std::uint8_t colour) {
    const Coord first = std::max<Coord>(x0, 0);
    const Coord last = std::min<Coord>(x1, screen_width - 1);
    for (Coord x = first; x <= last; ++x) {
        if (span.contains({x - cx, cy - y})) plot(picture, x, y, colour);
    }
}

// The game draws the same few small shapes every frame, each at a new place (the ball is a
// filled ellipse and six arcs), and working out their rows and their pixels' angles again each
// time was most of a frame's cost: a small shape is worked out once, from its centre, and kept.
// Shapes this small lie wholly within the screen's height when centred on their own radius,
// which is how their rows are found. Per thread, so that no two pictures share a kept shape.
constexpr Coord largest_kept_radius = screen_height / 2 - 1;

bool kept(Coord a, Coord b) { return a <= largest_kept_radius && b <= largest_kept_radius; }

// The last few shapes asked for, by their key; the oldest makes room for a new one.
template <class Key, class Shape>
class KeptShapes {
public:
    template <class Make>
    const Shape& get(const Key& key, Make make) {
        for (const Entry& entry : entries_) {
            if (entry.key == key) return entry.shape;
        }
        if (entries_.size() < capacity) {
            entries_.push_back({key, make()});
            return entries_.back().shape;
        }
        Entry& oldest = entries_[next_];
        next_ = (next_ + 1) % capacity;
        oldest = {key, make()};
        return oldest.shape;
    }

private:
    // The ball's seven shapes with room to spare.
    static constexpr std::size_t capacity = 16;
    struct Entry {
        Key key;
        Shape shape;
    };
    std::vector<Entry> entries_;
    std::size_t next_ = 0;
};

struct Radii {
    Coord a;
    Coord b;
    bool operator==(const Radii&) const = default;
};

// The outline rows of the ellipse with radii a and b, each row's y taken from the centre.
const std::vector<OutlineRow>& kept_rows(Coord a, Coord b) {
    thread_local KeptShapes<Radii, std::vector<OutlineRow>> shapes;
    return shapes.get({a, b}, [&] {
        std::vector<OutlineRow> rows;
        for_each_visible_row(b, EllipseRows<std::uint64_t>(a, b), [&](OutlineRow row) {
            row.y -= b;
            rows.push_back(row);
        });
        return rows;
    });
}

struct ArcKey {
    Coord radius;
    AngleSpan span;
    bool operator==(const ArcKey&) const = default;
};

struct Offset {
    std::int16_t x;
    std::int16_t y;
};

// The pixels of an arc as offsets from its centre.
const std::vector<Offset>& kept_arc(Coord radius, const AngleSpan& span) {
    thread_local KeptShapes<ArcKey, std::vector<Offset>> shapes;
    return shapes.get({radius, span}, [&] {
        std::vector<Offset> pixels;
        for (const OutlineRow& row : kept_rows(radius, radius)) {
            for_each_run(0, row, [&](Coord x0, Coord x1) {
                for (Coord x = x0; x <= x1; ++x) {
                    if (span.contains({x, -row.y}))
                        pixels.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(row.y)});
                }
            });
        }
        return pixels;
    });
}

// Calls visit(OutlineRow) for every visible row of the ellipse centred on row cy, as
// for_each_visible_row does, from the kept rows when the ellipse is small.
template <class Visit>
void for_each_row_on_screen(Coord cy, Coord a, Coord b, Visit visit) {
    if (!kept(a, b)) {
        for_each_visible_row(cy, a, b, visit);
        return;
    }
    for (OutlineRow row : kept_rows(a, b)) {
        row.y += cy;
        if (row.y >= 0 && row.y <= last_y) visit(row);
    }
}

}  // namespace

void circle(Picture& picture, int x, int y, int radius, std::uint8_t colour) {
    if (radius < 0) return;
    for_each_row_on_screen(y, radius, radius, [&](const OutlineRow& row) {
        for_each_run(x, row, [&](Coord x0, Coord x1) { horizontal_span(picture, x0, x1, row.y, colour); });
    });
}

void arc(Picture& picture, int x, int y, int start_degrees, int end_degrees, int radius,
         std::uint8_t colour) {
    if (radius < 0) return;
    const AngleSpan span(start_degrees, end_degrees);
    const Coord cx = x;
    const Coord cy = y;
    if (kept(radius, radius)) {
        for (const Offset& pixel : kept_arc(radius, span)) plot(picture, cx + pixel.x, cy + pixel.y, colour);
        return;
    }
    for_each_visible_row(y, radius, radius, [&](const OutlineRow& row) {
        for_each_run(cx, row,
                     [&](Coord x0, Coord x1) { arc_run(picture, cx, y, row.y, x0, x1, span, colour); });
    });
}

void filled_ellipse(Picture& picture, int x, int y, int x_radius, int y_radius, std::uint8_t fill,
                    std::uint8_t outline) {
    if (x_radius < 0 || y_radius < 0) return;
    const Coord cx = x;
    for_each_row_on_screen(y, x_radius, y_radius, [&](const OutlineRow& row) {
        if (row.lo > 0) horizontal_span(picture, cx - (row.lo - 1), cx + (row.lo - 1), row.y, fill);
        for_each_run(cx, row, [&](Coord x0, Coord x1) { horizontal_span(picture, x0, x1, row.y, outline); });
    });
}

}  // namespace platform::raster
