#include "video.h"

#include <SDL.h>

#include <algorithm>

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
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Video::open() {
    // A present must never wait for the display's refresh: the game's delays are its clock.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    started_ = true;
    SDL_Rect desktop{0, 0, screen_width, screen_height};
    SDL_GetDisplayUsableBounds(0, &desktop);
    const SDL_Point size = initial_window_size(desktop);
    window_ = SDL_CreateWindow("QUORBINEX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                               SDL_WINDOW_RESIZABLE);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_)
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     screen_width, screen_height);
    if (!texture_) {
        error_ = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, screen_width, screen_height);
    // Black until the game's first picture, not whatever the new texture happens to hold.
    argb_.assign(static_cast<std::size_t>(screen_width * screen_height), 0xFF000000);
    upload();
    SDL_StartTextInput();
    draw();
    return true;
}

void Video::present(const platform::Picture& picture) {
    platform::to_argb(picture, argb_);
    upload();
    draw();
}

void Video::upload() {
    SDL_UpdateTexture(texture_, nullptr, argb_.data(),
                      screen_width * static_cast<int>(sizeof(std::uint32_t)));
}

void Video::repaint() { draw(); }

void Video::draw() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const SDL_Rect target = letterbox(width, height);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

void Video::toggle_fullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
    draw();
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
