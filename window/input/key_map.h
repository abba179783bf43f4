// What the game's getch receives for a key on a modern keyboard: the codes a PC BIOS gave.
// Printable characters come from the system's text input, so the layout, Shift and Caps Lock
// make them; every other key is looked up by its physical position.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/key_queue.h"

namespace window {

// A key that types no character (Enter, Esc, the arrows, the function keys, the keypad's
// navigation keys while Num Lock is off), or nothing for a key the game never had.
std::optional<platform::Key> key_for_scancode(SDL_Scancode scancode, std::uint16_t modifiers);

// Alt+Enter and F11 switch between window and full screen and never reach the game.
bool is_fullscreen_toggle(SDL_Scancode scancode, std::uint16_t modifiers);
inline constexpr const char* fullscreen_keys = "F11 or Alt+Enter";

// Print Screen and F12 save a screenshot and never reach the game: desktops keep Print Screen
// for their own screenshots, and leave F12 alone.
bool is_screenshot_key(SDL_Scancode scancode);
inline constexpr const char* screenshot_keys = "Print Screen or F12";

// Typed text (UTF-8) as the game's character codes, code page 437; characters that code page
// lacks are dropped.
std::vector<std::uint8_t> codes_for_text(std::string_view utf8);

}  // namespace window
