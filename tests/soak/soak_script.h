// Key scripts for long sessions: game after game, each lost or abandoned the same way, then
// EXIT from the menu. Every key is timed to fall into the screen that should read it, so that
// no key waits in the queue into play, where the play loop would take it.
#pragma once

#include <cstdint>
#include <string>

namespace soak {

enum class Ending {
    missed,     // the first ball is missed; a key ends the game-over screen
    abandoned,  // Esc a second into play
};

// When game `index` (from 0) begins; game_start_ms(ending, games) is when EXIT is chosen.
std::int64_t game_start_ms(Ending ending, int index);

// `games` games, then Down, Down, Enter in the menu: EXIT.
std::string soak_script(Ending ending, int games);

}  // namespace soak
