/*
 * Converts the parts of a picture that differ from the last one converted into RGBA bytes, and
 * copies those parts' indices so that the next comparison starts from what the bytes now show.
 */
#include "web/canvas_pixels.h"

#include <cstddef>
#include <cstring>

namespace web {

namespace {

using platform::screen_height;
using platform::screen_width;

constexpr std::size_t bytes_per_pixel = 4;

std::size_t offset_of(int x, int y) { return static_cast<std::size_t>(y * screen_width + x); }

}  // namespace

// 480 rows of 640 pixels make 307200 pixels, so 1228800 bytes.
CanvasPixels::CanvasPixels() : rgba_(offset_of(0, screen_height) * bytes_per_pixel) {}

// Keeps a copy of the indices it converts, for the next update to compare with.
std::span<const platform::Area> CanvasPixels::update(const platform::Picture& picture) {
    // The first update takes the whole picture, since parts equal to the untouched converted_
    // would otherwise stay unconverted.
    changed_ = filled_ ? platform::changed_areas(converted_, picture) : std::vector{platform::whole_picture};
    filled_ = true;
    converted_.palette = picture.palette;
    for (const platform::Area& area : changed_) {
        platform::to_rgba_bytes(picture, rgba_, area);
        for (int y = area.y; y < area.y + area.height; ++y) {
            const std::size_t start = offset_of(area.x, y);
            std::memcpy(converted_.pixels.data() + start, picture.pixels.data() + start,
                        static_cast<std::size_t>(area.width));
        }
    }
    return changed_;
}

}  // namespace web
