// The window's icon: the game's ball, drawn by tools/make_icon at build time.
#pragma once

#include <SDL_video.h>

namespace window {

void set_window_icon(SDL_Window* window);

}  // namespace window
