#include "window/video.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "window/video_drivers.h"

namespace window {

namespace {

using platform::screen_height;
using platform::screen_width;

constexpr std::int64_t fallback_refresh_hz = 60;

// Room left for the title bar and the frame when the window opens at twice the size.
constexpr int decoration_allowance = 64;

}  // namespace

SDL_Rect letterbox(int width, int height) {
    const int factor = std::max(1, std::min(width / screen_width, height / screen_height));
    const int w = screen_width * factor;
    const int h = screen_height * factor;
    return {(width - w) / 2, (height - h) / 2, w, h};
}

SDL_Point initial_window_size(const SDL_Rect& usable_desktop) {
    const bool room_for_double =
        usable_desktop.w >= 2 * screen_width && usable_desktop.h >= 2 * screen_height + decoration_allowance;
    const int factor = room_for_double ? 2 : 1;
    return {screen_width * factor, screen_height * factor};
}

Video::~Video() {
    if (window_) SDL_DestroyWindow(window_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Video::open(SDL_Point size, bool fullscreen) {
    const DisplayEnvironment environment = display_environment();
    std::vector<std::string_view> compiled;
    for (int index = 0; index < SDL_GetNumVideoDrivers(); ++index) compiled.emplace_back(SDL_GetVideoDriver(index));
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
    requested_size_ = windowed_size_ = size;
    if (size.x <= 0 || size.y <= 0) {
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
    opened_size_ = size;
    SDL_SetWindowMinimumSize(window_, screen_width, screen_height);
    if (fullscreen) SDL_ShowCursor(SDL_DISABLE);
    // Black until the game's first picture.
    shown_.pixels.fill(0);
    SDL_StartTextInput();
    repaint();
    return true;
}

void Video::present(const platform::Picture& picture, bool everything) {
    const std::vector<platform::Area> areas =
        everything ? std::vector{platform::whole_picture} : platform::changed_areas(shown_, picture);
    if (areas.empty()) return;
    shown_ = picture;
    draw(areas, everything);
}

void Video::repaint() { draw({platform::whole_picture}, true); }

void Video::draw(const std::vector<platform::Area>& areas, bool clear_bars) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    const SDL_Rect target = letterbox(surface->w, surface->h);
    const int factor = target.w / screen_width;
    if (clear_bars) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));

    // Four bytes a pixel (every true-colour desktop) take the palette in the window's own
    // format; anything else goes through SDL's conversion, row by row.
    const bool native = surface->format->BytesPerPixel == 4;
    std::uint32_t colours[16];
    for (std::size_t entry = 0; entry < 16; ++entry) {
        const std::uint32_t rgb = platform::standard_colours[shown_.palette[entry]];
        colours[entry] = native ? SDL_MapRGB(surface->format, static_cast<Uint8>(rgb >> 16),
                                             static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb))
                                : 0xFF000000u | rgb;
    }

    const SDL_Rect whole_surface{0, 0, surface->w, surface->h};
    std::vector<SDL_Rect> updated;
    for (const platform::Area& area : areas) {
        const SDL_Rect out{target.x + area.x * factor, target.y + area.y * factor, area.width * factor,
                           area.height * factor};
        SDL_Rect visible;
        if (!SDL_IntersectRect(&out, &whole_surface, &visible)) continue;
        scaled_row_.resize(static_cast<std::size_t>(out.w));
        for (int out_y = visible.y; out_y < visible.y + visible.h; ++out_y) {
            const int y = area.y + (out_y - out.y) / factor;
            if (out_y == visible.y || (out_y - out.y) % factor == 0) {
                const std::uint8_t* source = shown_.row(y).data() + area.x;
                for (int x = 0; x < area.width; ++x)
                    std::fill_n(scaled_row_.begin() + x * factor, factor, colours[source[x]]);
            }
            const std::uint32_t* from = scaled_row_.data() + (visible.x - out.x);
            auto* to = static_cast<std::uint8_t*>(surface->pixels) +
                       static_cast<std::ptrdiff_t>(out_y) * surface->pitch +
                       static_cast<std::ptrdiff_t>(visible.x) * surface->format->BytesPerPixel;
            if (native)
                std::memcpy(to, from, static_cast<std::size_t>(visible.w) * 4);
            else
                SDL_ConvertPixels(visible.w, 1, SDL_PIXELFORMAT_ARGB8888, from, visible.w * 4,
                                  surface->format->format, to, surface->pitch);
        }
        updated.push_back(visible);
    }
    if (clear_bars) updated.assign(1, whole_surface);
    if (!updated.empty())
        SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
}

void Video::toggle_fullscreen() {
    const bool was_fullscreen = fullscreen();
    SDL_SetWindowFullscreen(window_, was_fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(was_fullscreen ? SDL_ENABLE : SDL_DISABLE);
    repaint();
}

bool Video::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Video::note_resized(SDL_Point size) {
    if (fullscreen()) return;
    windowed_size_ = size.x == opened_size_.x && size.y == opened_size_.y ? requested_size_ : size;
}

std::int64_t Video::refresh_interval_us() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    const std::int64_t hz =
        SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0
            ? mode.refresh_rate
            : fallback_refresh_hz;
    return 1'000'000 / hz;
}

}  // namespace window
