// Keys of the player's own for the game's keys, from the settings file's "keys": {"up": ["W",
// "Keypad 8"], "pause": ["Space"]}, by SDL's key names (layout keys, as the key's cap reads).
// Each gives exactly the code its use's default key gives (platform/hosting/replay/game_keys.h), so a
// replay holds the same keys whichever were pressed, and the defaults keep working beside them.
#pragma once

#include <SDL_keycode.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "window/input/key_map.h"

namespace window {

struct OwnKey {
    SDL_Keycode key;
    platform::Key gives;

    bool operator==(const OwnKey&) const = default;
};

// Each use's name with the key names given for it, in the file's order.
using NamedOwnKeys = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The keys `named` gives; nullopt, with `why` naming it, for a use the game has not, a name SDL
// does not know, a key the window keeps for itself (full screen, screenshots) or a key named
// for two uses.
std::optional<std::vector<OwnKey>> own_keys_from(const NamedOwnKeys& named, std::string& why);

// The own keys as they are pressed. A key that types a character also sends that text after
// its key-down: the text is the key's, not the game's, and goes nowhere.
class OwnKeyboard {
public:
    explicit OwnKeyboard(std::vector<OwnKey> keys) : keys_(std::move(keys)) {}

    // What the game receives for a key-down of `key`; nothing when it is no own key.
    std::optional<platform::Key> key_down(SDL_Keycode key);
    // True for the text that an own key just pressed types.
    bool text_is_its();

private:
    std::vector<OwnKey> keys_;
    bool text_to_drop_ = false;
};

}  // namespace window
