/*
 * Defines the shared game state, whose starting values reset_state must repeat.
 */
#include "game/game.h"

namespace game {

std::int16_t ch = 3, r = 20, d, i, spd, scr, by, sy, sx, y, x, midy, midx;

void reset_state() {
    ch = 3;
    r = 20;
    d = i = spd = scr = by = sy = sx = y = x = midy = midx = 0;
}

}  // namespace game
