#include "window/presentation/window_placement.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "platform/drawing/picture.h"

namespace window {

namespace {

using platform::screen_height;
using platform::screen_width;

// How long a window manager may take to put its frame around a new window.
constexpr Uint32 frame_wait_ms = 300;

struct Frame {
    int top = 0, left = 0, bottom = 0, right = 0;

    SDL_Point size() const { return {left + right, top + bottom}; }
};

// The window's frame once the desktop has said how large it is; nullopt where SDL cannot know.
std::optional<Frame> frame_of(SDL_Window* window) {
    Frame frame;
    const Uint32 since = SDL_GetTicks();
    for (;;) {
        if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
            return std::nullopt;
        if (frame.size().x != 0 || frame.size().y != 0 || SDL_GetTicks() - since >= frame_wait_ms)
            return frame;
        // The frame comes as an event; the events read meanwhile stay queued for the game.
        SDL_Delay(10);
        SDL_PumpEvents();
    }
}

}  // namespace

SDL_Point initial_window_size(const SDL_Rect& usable_desktop) {
    const int factor = std::max(1, std::min(usable_desktop.w / screen_width,
                                            (usable_desktop.h - decoration_allowance) / screen_height));
    return {screen_width * factor, screen_height * factor};
}

SDL_Point fitted_window_size(SDL_Point wanted, const SDL_Rect& usable_desktop, SDL_Point frame) {
    return {std::max(1, std::min(wanted.x, usable_desktop.w - frame.x)),
            std::max(1, std::min(wanted.y, usable_desktop.h - frame.y))};
}

SDL_Point smallest_window_size(const SDL_Rect& usable_desktop, SDL_Point frame) {
    return fitted_window_size({screen_width, screen_height}, usable_desktop, frame);
}

SDL_Rect usable_desktop(SDL_Window* window) {
    const int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
    SDL_Rect usable{0, 0, screen_width, screen_height + decoration_allowance};
    SDL_GetDisplayUsableBounds(display, &usable);
    return usable;
}

SDL_Point initial_window_position(SDL_Point size, const SDL_Rect& usable_desktop) {
    // Three quarters of the room above, for the title bar; the rest below, for the bottom edge.
    return {usable_desktop.x + (usable_desktop.w - size.x) / 2,
            usable_desktop.y + (usable_desktop.h - decoration_allowance - size.y) / 2 +
                decoration_allowance * 3 / 4};
}

void keep_window_on_desktop(SDL_Window* window, SDL_Point wanted) {
    const std::optional<Frame> frame = frame_of(window);
    const SDL_Rect usable = usable_desktop(window);
    const bool desktops_to_place =
        (SDL_GetWindowFlags(window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    if (!frame) {
        // SDL cannot know the frame (Wayland), nor place the window: the compositor centres it.
        // Room for a guessed title bar keeps all of it on a short output, as on X11.
        const SDL_Point guessed{0, decoration_allowance};
        const SDL_Point smallest = smallest_window_size(usable, guessed);
        SDL_SetWindowMinimumSize(window, smallest.x, smallest.y);
        const SDL_Point size = fitted_window_size(wanted, usable, guessed);
        SDL_Point now{0, 0};
        SDL_GetWindowSize(window, &now.x, &now.y);
        if (!desktops_to_place && (size.x < now.x || size.y < now.y))
            SDL_SetWindowSize(window, std::min(size.x, now.x), std::min(size.y, now.y));
        return;
    }
    const SDL_Point smallest = smallest_window_size(usable, frame->size());
    SDL_SetWindowMinimumSize(window, smallest.x, smallest.y);
    // No frame said (no window manager, or one slower than the wait): the room left for a
    // guessed one stays.
    const bool framed = frame->size().x != 0 || frame->size().y != 0;
    if (!framed || desktops_to_place) return;
    const SDL_Point size = fitted_window_size(wanted, usable, frame->size());
    SDL_Point now{0, 0};
    SDL_GetWindowSize(window, &now.x, &now.y);
    if (size.x != now.x || size.y != now.y) SDL_SetWindowSize(window, size.x, size.y);
    SDL_Point at{0, 0};
    SDL_GetWindowPosition(window, &at.x, &at.y);
    // Where the desktop put it, unless that leaves some of it off the usable area: then centred.
    const bool inside = at.x - frame->left >= usable.x && at.y - frame->top >= usable.y &&
                        at.x + size.x + frame->right <= usable.x + usable.w &&
                        at.y + size.y + frame->bottom <= usable.y + usable.h;
    if (!inside)
        SDL_SetWindowPosition(window, usable.x + frame->left + (usable.w - frame->size().x - size.x) / 2,
                              usable.y + frame->top + (usable.h - frame->size().y - size.y) / 2);
}

}  // namespace window
