// Where the window goes on the desktop and how large it is at start: whole on the display's
// usable area (inside its panels), frame included, whatever size the player asked for or a
// larger monitor left in the settings.
#pragma once

#include <SDL_rect.h>
#include <SDL_video.h>

namespace window {

// Room left for the title bar and the frame before the window exists and its own are known.
inline constexpr int decoration_allowance = 64;

// The size of the window at start when the player asked for none: the largest whole factor of
// the picture that fits in the usable area with room for the title bar, at least once.
SDL_Point initial_window_size(const SDL_Rect& usable_desktop);

// `wanted`, no larger than what fits in `usable_desktop` with `frame` (the title bar and the
// borders' widths, added to the window's own size) around it.
SDL_Point fitted_window_size(SDL_Point wanted, const SDL_Rect& usable_desktop, SDL_Point frame);

// The smallest size the player may shrink the window to: the picture's, unless the desktop is
// smaller than that.
SDL_Point smallest_window_size(const SDL_Rect& usable_desktop, SDL_Point frame);

// Where the window opens with `size`, centred on the usable area with a frame guessed as
// decoration_allowance high, most of it the title bar above.
SDL_Point initial_window_position(SDL_Point size, const SDL_Rect& usable_desktop);

// Gives the open window `wanted` size, or as much as fits now that its frame is known (once the
// desktop has said it, or a moment has passed), and moves it where all of it, title bar included,
// is on the usable area of its display. A maximised or full-screen window is the desktop's to
// place; only its smallest size is set.
void keep_window_on_desktop(SDL_Window* window, SDL_Point wanted);

// The usable area of the display the window is on (the first display before there is one).
SDL_Rect usable_desktop(SDL_Window* window);

}  // namespace window
