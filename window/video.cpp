/*
 * Shows the game's picture in an SDL window by writing scaled pixels into the window's own
 * surface. present compares the new picture with shown_, the last one kept, and passes the changed
 * areas to draw, which finds where each lands in the window, scales it row by row and hands over
 * just those rectangles. The scaling tables are kept between calls and rebuilt when the picture's
 * place in the window changes. open must succeed before the other methods are used, as they work
 * on window_.
 */
#include "window/video.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "window/video_drivers.h"
#include "window/window_icon.h"

namespace window {

namespace {

using platform::screen_height;
using platform::screen_width;

constexpr std::int64_t fallback_refresh_hz = 60;

// Room left for the title bar and the frame when the window opens at twice the size.
constexpr int decoration_allowance = 64;

// `a` with `weight` 256ths of `b`, channel by channel, both opaque ARGB.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, int weight) {
    // Saves the arithmetic for an output pixel that shows one source pixel, or two of the same
    // colour.
    if (weight == 0 || a == b) return a;
    const auto w = static_cast<std::uint32_t>(weight);
    // Red and blue are worked out together, as the empty byte between them takes the overflow of
    // blue. The weights add up to 256, so the sum fits in 32 bits. Black with 128 parts of white
    // gives 0x7F in each channel.
    const std::uint32_t red_blue = ((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w) >> 8 & 0xFF00FFu;
    const std::uint32_t green = ((a & 0x00FF00u) * (256 - w) + (b & 0x00FF00u) * w) >> 8 & 0x00FF00u;
    return 0xFF000000u | red_blue | green;
}

}  // namespace

// For a picture of 640 by 480, doubling needs a usable desktop of 1280 by 1024, which is 960 rows
// and 64 for the frame. On 1920 by 1000 the window opens at single size.
SDL_Point initial_window_size(const SDL_Rect& usable_desktop) {
    const bool room_for_double =
        usable_desktop.w >= 2 * screen_width && usable_desktop.h >= 2 * screen_height + decoration_allowance;
    const int factor = room_for_double ? 2 : 1;
    return {screen_width * factor, screen_height * factor};
}

Video::~Video() {
    // The window goes before the video subsystem it belongs to. Both tests matter, because open
    // can fail before either exists.
    if (window_) SDL_DestroyWindow(window_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Video::open(SDL_Point size, bool fullscreen, Fit fit) {
    fit_ = fit;
    const DisplayEnvironment environment = display_environment();
    std::vector<std::string_view> compiled;
    for (int index = 0; index < SDL_GetNumVideoDrivers(); ++index) compiled.emplace_back(SDL_GetVideoDriver(index));
    // No value leaves the choice to SDL, an empty one means that there is nothing to try, and a
    // name is set as a hint. The hint has to come before SDL_InitSubSystem, which reads it.
    if (const auto drivers = display_drivers(compiled, environment)) {
        if (drivers->empty()) {
            error_ = no_display_reason(environment, "");
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers->c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = no_display_reason(environment, SDL_GetError());
        return false;
    }
    started_ = true;
    // On X11 the window's pixels go to the server in shared memory, only the changed areas. A
    // texture in between (SDL's choice where OpenGL exists) would send the whole window every
    // time, and on a machine without a graphics card render it in software as well.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Kept before an automatic size replaces `size`, so that windowed_size() still gives what was
    // asked for.
    requested_size_ = windowed_size_ = size;
    if (size.x <= 0 || size.y <= 0) {
        // Starts at the picture's own size, which leads to a single-size window if the desktop's
        // bounds cannot be had.
        SDL_Rect desktop{0, 0, screen_width, screen_height};
        SDL_GetDisplayUsableBounds(0, &desktop);
        size = initial_window_size(desktop);
    }
    window_ = SDL_CreateWindow("QUORBINEX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                               SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_ || !SDL_GetWindowSurface(window_)) {
        error_ = SDL_GetError();
        return false;
    }
    // The size really used at opening, against which note_resized compares.
    opened_size_ = size;
    set_window_icon(window_);
    SDL_SetWindowMinimumSize(window_, screen_width, screen_height);
    if (fullscreen) SDL_ShowCursor(SDL_DISABLE);
    // Black until the game's first picture.
    shown_.pixels.fill(0);
    SDL_StartTextInput();
    repaint();
    return true;
}

// The comparison needs the old picture, so shown_ is replaced after it and before draw, which
// reads from shown_. An unchanged picture returns without touching the window.
void Video::present(const platform::Picture& picture, bool everything) {
    const std::vector<platform::Area> areas =
        everything ? std::vector{platform::whole_picture} : platform::changed_areas(shown_, picture);
    if (areas.empty()) return;
    shown_ = picture;
    draw(areas, everything);
}

void Video::repaint() { draw({platform::whole_picture}, true); }

void Video::draw(const std::vector<platform::Area>& areas, bool clear_bars) {
    // Fetched anew on each call, since SDL makes the old surface invalid when the window is
    // resized.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    const SDL_Rect target = picture_rect(surface->w, surface->h, fit_);
    // The taps depend on the picture's size in the window, so they are rebuilt here before any row
    // is looked up in them.
    if (!SDL_RectEquals(&target, &target_)) {
        target_ = target;
        column_taps_ = sharp_taps(screen_width, target.w);
        row_taps_ = sharp_taps(screen_height, target.h);
    }
    if (clear_bars) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));

    std::uint32_t colours[16];
    // Turns the picture's 16 palette entries into opaque colours once per call, so that scale_row
    // needs one lookup for each source pixel.
    for (std::size_t entry = 0; entry < 16; ++entry)
        colours[entry] = 0xFF000000u | platform::standard_colours[shown_.palette[entry]];
    // Rows are made in ARGB8888; XRGB8888 (most true-colour desktops) takes them as they are.
    const bool native = surface->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                        surface->format->format == SDL_PIXELFORMAT_RGB888;

    const SDL_Rect whole_surface{0, 0, surface->w, surface->h};
    std::vector<SDL_Rect> updated;
    for (const platform::Area& area : areas) {
        SDL_Rect out = output_of(area, target);
        SDL_Rect visible;
        // Cuts off what lies outside the surface, so that the writes below stay within its memory;
        // an area wholly outside is skipped.
        if (!SDL_IntersectRect(&out, &whole_surface, &visible)) continue;
        scaled_row_.resize(static_cast<std::size_t>(visible.w));
        const Tap* previous_row = nullptr;
        for (int out_y = visible.y; out_y < visible.y + visible.h; ++out_y) {
            const Tap& row = row_taps_[static_cast<std::size_t>(out_y - target.y)];
            // Rows that show the same source rows the same way are the same.
            if (!previous_row || !(*previous_row == row)) {
                // The taps count from the picture's left edge, not the window's, hence the
                // subtraction. The result stays in scaled_row_ and is copied again for the
                // following rows while their tap is equal.
                scale_row(row, visible.x - target.x, colours);
                previous_row = &row;
            }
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
    // Clearing touched the whole surface, so all of it is handed over and not just the areas
    // drawn.
    if (clear_bars) updated.assign(1, whole_surface);
    if (!updated.empty())
        SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
}

SDL_Rect Video::output_of(const platform::Area& area, const SDL_Rect& target) const {
    // An output pixel shows the source pixels within one of its own position, so the output a
    // source area changes reaches one source pixel beyond the area on each side.
    const auto span = [](int from, int to, int in_size, int out_size) {
        // Rounds the start down and the end up, so no touched pixel is missed. With 640 columns
        // shown in 1280, an area from 10 to 14 gives 9 * 1280 / 640 = 18 and (15 * 1280 + 639) /
        // 640 = 30, so columns 18 to 29 are redrawn. The limits hold an area at the picture's edge
        // inside it.
        const int first = std::max(0, (from - 1) * out_size / in_size);
        const int last = std::min(out_size, ((to + 1) * out_size + in_size - 1) / in_size);
        return std::pair{first, last};
    };
    const auto [x0, x1] = span(area.x, area.x + area.width, screen_width, target.w);
    const auto [y0, y1] = span(area.y, area.y + area.height, screen_height, target.h);
    return {target.x + x0, target.y + y0, x1 - x0, y1 - y0};
}

// Mixes two neighbouring columns in the upper source row, does the same in the lower one, then
// mixes the two results by the row's weight. A row weight of 0 skips the lower row. The caller
// sets the width through the size of scaled_row_.
void Video::scale_row(const Tap& row, int first_column, const std::uint32_t (&colours)[16]) {
    const std::uint8_t* upper = shown_.row(row.first).data();
    const std::uint8_t* lower = shown_.row(row.second).data();
    for (std::size_t i = 0; i < scaled_row_.size(); ++i) {
        const Tap& column = column_taps_[static_cast<std::size_t>(first_column) + i];
        const std::uint32_t top = mix(colours[upper[column.first]], colours[upper[column.second]], column.second_weight);
        scaled_row_[i] = row.second_weight == 0
                             ? top
                             : mix(top,
                                   mix(colours[lower[column.first]], colours[lower[column.second]], column.second_weight),
                                   row.second_weight);
    }
}

void Video::toggle_fullscreen() {
    // Read before the switch, as the window's flags change with it and the cursor must follow the
    // new state.
    const bool was_fullscreen = fullscreen();
    SDL_SetWindowFullscreen(window_, was_fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(was_fullscreen ? SDL_ENABLE : SDL_DISABLE);
    repaint();
}

bool Video::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Video::note_resized(SDL_Point size) {
    if (fullscreen()) return;
    // A window opened automatically at 1280 by 960 keeps 0 by 0 while it has that size. Dragged to
    // 900 by 700 it reports that, and back at 1280 by 960 it reports 0 by 0 again.
    windowed_size_ = size.x == opened_size_.x && size.y == opened_size_.y ? requested_size_ : size;
}

std::int64_t Video::refresh_interval_us() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    // The display index is negative on failure, so the first display is asked then. A rate of 0
    // means unknown and would divide by zero below; the fallback of 60 gives 16666 microseconds.
    const std::int64_t hz =
        SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0
            ? mode.refresh_rate
            : fallback_refresh_hz;
    return 1'000'000 / hz;
}

}  // namespace window
