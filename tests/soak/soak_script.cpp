#include "tests/soak/soak_script.h"

namespace soak {

namespace {

// The loading screen's waits add up to 5.3 s; the menu then waits for Enter.
constexpr std::int64_t first_game_ms = 6000;

// A missed first ball ends play after 297 frames (2.96 s); the game-over screen's rings, band
// and pause take 3.935 s more before it reads its key. A key pressed later than that finds the
// screen waiting; one pressed earlier, but after play, waits for it in the queue.
constexpr std::int64_t missed_game_ms = 8000;

// Esc a second into play leaves at once; the menu is waiting for Enter by the next game's start.
constexpr std::int64_t abandoned_game_ms = 2000;
constexpr std::int64_t esc_after_ms = 1000;

std::int64_t period_ms(Ending ending) {
    return ending == Ending::missed ? missed_game_ms : abandoned_game_ms;
}

std::string at(std::int64_t ms) {
    std::string token = "@";
    token += std::to_string(ms);
    token += ' ';
    return token;
}

}  // namespace

std::int64_t game_start_ms(Ending ending, int index) { return first_game_ms + period_ms(ending) * index; }

std::string soak_script(Ending ending, int games) {
    std::string script;
    for (int game = 0; game < games; ++game) {
        const std::int64_t start = game_start_ms(ending, game);
        if (ending == Ending::missed) {
            // The key of the previous game's game-over screen, then Enter for START.
            script += at(start) + (game == 0 ? "enter\n" : "space enter\n");
        } else {
            script += at(start) + "enter " + at(start + esc_after_ms) + "esc\n";
        }
    }
    script +=
        at(game_start_ms(ending, games)) + (ending == Ending::missed ? "space " : "") + "down down enter\n";
    return script;
}

}  // namespace soak
