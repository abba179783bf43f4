/*
 * Compares two pictures row by row and gathers each run of consecutive differing rows into one
 * rectangle, wide enough for all their differences. Identical pictures give an empty list.
 */
#include "changed_areas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace platform {

namespace {

const std::uint8_t* row_of(const Picture& picture, int y) {
    return picture.pixels.data() + static_cast<std::size_t>(y * screen_width);
}

// The columns [first, last] in which one row differs; none when it is the same.
bool changed_columns(const std::uint8_t* before, const std::uint8_t* after, int& first, int& last) {
    const auto end = static_cast<std::size_t>(screen_width);
    const auto mismatch = std::mismatch(before, before + end, after);
    if (mismatch.first == before + end) return false;
    // The mismatch found above stops this leftward scan, so it cannot run past the row's start.
    std::size_t right = end;
    while (before[right - 1] == after[right - 1]) --right;
    first = static_cast<int>(mismatch.first - before);
    last = static_cast<int>(right - 1);
    return true;
}

}  // namespace

std::vector<Area> changed_areas(const Picture& before, const Picture& after) {
    // A new palette can recolour pixels whose indices are equal, which comparing indices would
    // miss.
    if (before.palette != after.palette) return {whole_picture};
    std::vector<Area> areas;
    bool in_band = false;
    int left = 0;
    int right = 0;
    int top = 0;
    // The extra pass at screen_height counts as unchanged, closing a band that reaches the last
    // row.
    for (int y = 0; y <= screen_height; ++y) {
        int first = 0;
        int last = 0;
        const bool changed =
            y < screen_height && changed_columns(row_of(before, y), row_of(after, y), first, last);
        if (changed && !in_band) {
            in_band = true;
            top = y;
            left = first;
            right = last;
        } else if (changed) {
            left = std::min(left, first);
            right = std::max(right, last);
        } else if (in_band) {
            in_band = false;
            // Columns are inclusive, hence the + 1; y is already one past the band, so rows 3 to 5
            // close at y = 6 with height 3.
            areas.push_back({left, top, right - left + 1, y - top});
        }
    }
    return areas;
}

}  // namespace platform
