#pragma once

#include <cstdint>

#include "platform/clocks.h"

namespace platform {

// The longest run a host's clock will go to, about 31 years: far beyond any game, and
// small enough that no sum of times and delays can overflow.
inline constexpr std::int64_t longest_run_ms = 1'000'000'000'000;
inline constexpr GameTime longest_run = at_ms(longest_run_ms);

// How far from 1970 the wall clock may be set, in seconds either way: wide enough for any date
// a game could want, narrow enough that no sum overflows.
inline constexpr std::int64_t furthest_epoch_seconds = 1'000'000'000'000'000;

}  // namespace platform
