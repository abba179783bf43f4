/*
 * Lends the pixels built into the program to a short-lived SDL surface, from which the window
 * takes its icon.
 */
#include "window/presentation/window_icon.h"

#include <SDL_surface.h>

#include <cstdint>

namespace window {

namespace {

constexpr int icon_size = QUORBINEX_WINDOW_ICON_SIZE;
constexpr std::uint8_t icon_rgba[] = {
#include "window_icon.inc"
};
// Four bytes a pixel without row padding, as the surface's pitch assumes: a size of 32 would need
// 4096 bytes.
static_assert(sizeof icon_rgba == icon_size * icon_size * 4);

}  // namespace

void set_window_icon(SDL_Window* window) {
    // SDL copies the pixels; the surface only lends them.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon_rgba), icon_size, icon_size, 32,
                                           icon_size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace window
