#include "platform/hosting/run/changed_areas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// Rows are compared eight pixels at a time, and only the words at a band's edges pixel by
// pixel: a host compares whole pictures at every frame it shows, and the compilers (for the
// page's WebAssembly above all) do not do that for a plain byte loop. Built for size, as the
// page is, the word's load would stay a call without the attribute, and cost five times as
// much as the comparison itself.
constexpr std::size_t word_size = sizeof(std::uint64_t);
constexpr std::size_t words_in_row = screen_width / word_size;
static_assert(screen_width % word_size == 0);

#if defined(__GNUC__)  // gcc and clang, emscripten's too
#define QUORBINEX_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define QUORBINEX_ALWAYS_INLINE inline
#endif

QUORBINEX_ALWAYS_INLINE std::uint64_t word_at(const std::uint8_t* row, std::size_t word) {
    std::uint64_t value = 0;
    std::memcpy(&value, row + word * word_size, word_size);
    return value;
}

// The columns [first, last] in which one row differs; none when it is the same.
bool changed_columns(const std::uint8_t* before, const std::uint8_t* after, int& first, int& last) {
    std::size_t left = 0;
    while (left < words_in_row && word_at(before, left) == word_at(after, left)) ++left;
    if (left == words_in_row) return false;
    std::size_t right = words_in_row;
    while (word_at(before, right - 1) == word_at(after, right - 1)) --right;
    std::size_t first_pixel = left * word_size;
    while (before[first_pixel] == after[first_pixel]) ++first_pixel;
    std::size_t last_pixel = right * word_size - 1;
    while (before[last_pixel] == after[last_pixel]) --last_pixel;
    first = static_cast<int>(first_pixel);
    last = static_cast<int>(last_pixel);
    return true;
}

}  // namespace

std::vector<Area> changed_areas(const Picture& before, const Picture& after) {
    if (before.palette != after.palette) return {whole_picture};
    std::vector<Area> areas;
    bool in_band = false;
    int left = 0;
    int right = 0;
    int top = 0;
    for (int y = 0; y <= screen_height; ++y) {
        int first = 0;
        int last = 0;
        const bool changed =
            y < screen_height && changed_columns(before.row(y).data(), after.row(y).data(), first, last);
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
            areas.push_back({left, top, right - left + 1, y - top});
        }
    }
    return areas;
}

}  // namespace platform
