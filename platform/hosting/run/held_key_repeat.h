// How a key held where nothing repeats it for us (a pad's direction, the page's touch controls)
// repeats: once at once, the first repeat after half a second, then 30 a second, as the
// desktops' keyboards repeat theirs. The window's pads (window/input/pad_repeat.h) and the
// page's controls (web/held_keys.js, through the key table the build writes) both keep to it.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr std::int64_t held_key_first_repeat_us = 500'000;
inline constexpr std::int64_t held_key_repeat_us = 33'333;

}  // namespace platform
