/*
 * Scales the picture on the processor and writes it into the window's surface. draw() works out
 * where the picture goes, keeps tables of taps for that place, and maps each changed area to the
 * output pixels it can affect. scale_row() makes one output row at a time in scaled_row_, which is
 * then copied or converted into the surface. Last, the rectangles written are handed to SDL to
 * show.
 */
#include "window/presentation/surface_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace window {

namespace {

using platform::screen_height;
using platform::screen_width;

// `a` with `weight` 256ths of `b`, channel by channel, both opaque ARGB.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, int weight) {
    if (weight == 0 || a == b) return a;
    const auto w = static_cast<std::uint32_t>(weight);
    // Red and blue share one multiplication: the weights add up to 256, so blue stays below bit 16
    // and red within 32 bits. Mixing 0 with 255 at weight 64 gives 16320 >> 8, which is 63.
    const std::uint32_t red_blue = ((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w) >> 8 & 0xFF00FFu;
    const std::uint32_t green = ((a & 0x00FF00u) * (256 - w) + (b & 0x00FF00u) * w) >> 8 & 0x00FF00u;
    return 0xFF000000u | red_blue | green;
}

}  // namespace

void SurfaceBackend::draw(const platform::Picture& picture, const std::vector<platform::Area>& changed,
                          bool everything) {
    // Fetched at each draw because SDL invalidates a window's surface when the window is resized.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    const SDL_Rect target = picture_rect(surface->w, surface->h, fit_);
    // The taps depend on the target's size alone, so they are kept until the target changes.
    // target_ starts out empty, which makes the first draw build them.
    if (!SDL_RectEquals(&target, &target_)) {
        target_ = target;
        column_taps_ = sharp_taps(screen_width, target.w);
        row_taps_ = sharp_taps(screen_height, target.h);
    }
    // The bars are painted nowhere else, so a caller must pass `everything` after a resize.
    if (everything) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));

    const std::array<std::uint32_t, 16> colours = argb_colours(picture);
    // Rows are made in ARGB8888; XRGB8888 (most true-colour desktops) takes them as they are.
    const bool native = surface->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                        surface->format->format == SDL_PIXELFORMAT_RGB888;

    const SDL_Rect whole_surface{0, 0, surface->w, surface->h};
    const std::vector<platform::Area> areas = everything ? std::vector{platform::whole_picture} : changed;
    std::vector<SDL_Rect> updated;
    for (const platform::Area& area : areas) {
        SDL_Rect out = output_of(area, target);
        SDL_Rect visible;
        // The writes below go through raw pointers, so the area is first clipped to the surface.
        if (!SDL_IntersectRect(&out, &whole_surface, &visible)) continue;
        scaled_row_.resize(static_cast<std::size_t>(visible.w));
        // Starts anew for each area, since scaled_row_ holds only that area's columns. At a factor
        // of 2, output rows 0 and 1 share a tap, and scale_row() runs once for both.
        const Tap* previous_row = nullptr;
        for (int out_y = visible.y; out_y < visible.y + visible.h; ++out_y) {
            const Tap& row = row_taps_[static_cast<std::size_t>(out_y - target.y)];
            // Rows that show the same source rows the same way are the same.
            if (!previous_row || !(*previous_row == row)) {
                scale_row(picture, row, visible.x - target.x, colours);
                previous_row = &row;
            }
            // The pitch is in bytes and may exceed the width of a row's pixels, hence the byte
            // pointer.
            auto* to = static_cast<std::uint8_t*>(surface->pixels) +
                       static_cast<std::ptrdiff_t>(out_y) * surface->pitch +
                       static_cast<std::ptrdiff_t>(visible.x) * surface->format->BytesPerPixel;
            if (native)
                std::memcpy(to, scaled_row_.data(), static_cast<std::size_t>(visible.w) * 4);
            else
                SDL_ConvertPixels(visible.w, 1, SDL_PIXELFORMAT_ARGB8888, scaled_row_.data(), visible.w * 4,
                                  surface->format->format, to, surface->pitch);
        }
        updated.push_back(visible);
    }
    // The bars were repainted too, so the whole surface replaces the picture's rectangle.
    if (everything) updated.assign(1, whole_surface);
    if (!updated.empty())
        SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
}

SDL_Rect SurfaceBackend::output_of(const platform::Area& area, const SDL_Rect& target) {
    // An output pixel shows the source pixels within one of its own position, so the output a
    // source area changes reaches one source pixel beyond the area on each side.
    const auto span = [](int from, int to, int in_size, int out_size) {
        // Rounds the start down and the end up, then clamps both to the target, which keeps the
        // tap indices in range. Source columns 10 to 19 of 640 shown in 1280 give 18 up to, not
        // including, 42, where their own pixels are 20 to 39.
        const int first = std::max(0, (from - 1) * out_size / in_size);
        const int last = std::min(out_size, ((to + 1) * out_size + in_size - 1) / in_size);
        return std::pair{first, last};
    };
    const auto [x0, x1] = span(area.x, area.x + area.width, screen_width, target.w);
    const auto [y0, y1] = span(area.y, area.y + area.height, screen_height, target.h);
    return {target.x + x0, target.y + y0, x1 - x0, y1 - y0};
}

// The caller sets the length through the size of scaled_row_, and first_column counts from the
// picture's left edge, not the window's. Each pixel is blended across first, then down; the lower
// source row is skipped when its weight is 0.
void SurfaceBackend::scale_row(const platform::Picture& picture, const Tap& row, int first_column,
                               const std::array<std::uint32_t, 16>& colours) {
    const std::uint8_t* upper = picture.row(row.first).data();
    const std::uint8_t* lower = picture.row(row.second).data();
    for (std::size_t i = 0; i < scaled_row_.size(); ++i) {
        const Tap& column = column_taps_[static_cast<std::size_t>(first_column) + i];
        const std::uint32_t top =
            mix(colours[upper[column.first]], colours[upper[column.second]], column.second_weight);
        scaled_row_[i] =
            row.second_weight == 0
                ? top
                : mix(top,
                      mix(colours[lower[column.first]], colours[lower[column.second]], column.second_weight),
                      row.second_weight);
    }
}

}  // namespace window
