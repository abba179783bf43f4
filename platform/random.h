// The game's pseudo-random numbers: a linear congruential generator,
// state := state * 22695477 + 1 (mod 2^32), returning bits 16 to 30.
#pragma once

namespace platform {

inline constexpr int rand_max = 32767;

void srand(unsigned seed);
int rand();

}  // namespace platform
