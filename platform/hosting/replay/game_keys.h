// The keys the game acts on, each with the code its default key gives, which is all the game
// ever sees: a player's own key for one of them gives exactly that code, so that a replay of the
// run holds the same keys whichever keys were pressed. Every host's help, settings and page read
// this table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/key_queue.h"
#include "platform/scan_codes.h"

namespace platform {

struct GameKeyUse {
    std::string_view name;      // in the settings file and the page's panel
    std::string_view defaults;  // the keys that give it as shipped, in words
    std::string_view does;
    Key key;  // an arrow's is extended: 0 and then its scan code
};

inline constexpr std::array<GameKeyUse, 6> game_key_uses = {{
    {"up", "Up or H", "the box up; in the menu, the choice", extended_key(scan::up)},
    {"down", "Down or P", "the box down; in the menu, the choice", extended_key(scan::down)},
    {"enter", "Enter", "takes the menu's choice", plain_key(13)},
    {"esc", "Esc", "leaves play for the menu", plain_key(27)},
    {"pause", "p", "pauses play; any key plays on", plain_key('p')},
    {"overlay", "d", "the debugging overlay on and off", plain_key('d')},
}};

inline std::optional<GameKeyUse> game_key_use(std::string_view name) {
    for (const GameKeyUse& use : game_key_uses)
        if (use.name == name) return use;
    return std::nullopt;
}

}  // namespace platform
