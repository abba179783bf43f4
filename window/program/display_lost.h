// The display's connection lost under the game (the X server ended or killed): the game ends
// as a stop does, at its next wait, with its replay, trace and settings written, but with a
// status of its own and a replay whose end line says so. Without the watch, the X library
// would end the program on the spot with EXIT's status and nothing written.
#pragma once

#include <SDL_video.h>

namespace window {

// From now on, a lost connection of `window`'s display (X11's; other displays' loss is not
// seen) asks the game to end.
void watch_for_display_loss(SDL_Window* window);

// The display's connection was lost.
bool display_lost();

}  // namespace window
