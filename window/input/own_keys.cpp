/*
 * Checks the player's key names once and turns them into a flat list of key and code, which
 * `OwnKeyboard` then searches at each key-down. The text event that follows a key-down is matched
 * to it by a single flag, so `key_down` has to see every key-down, own or not, before
 * `text_is_its` is asked.
 */
#include "window/input/own_keys.h"

#include <SDL_keyboard.h>

#include <algorithm>

#include "platform/hosting/files/quoted.h"
#include "platform/hosting/replay/game_keys.h"

namespace window {

namespace {

// The keys the window takes before any own key. By the name's own key, which SDL knows
// before it knows the keyboard's layout.
bool kept_by_the_window(const std::string& name) {
    const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
    // With no modifiers F11 is refused but Enter is not, as only Alt makes it the window's.
    return is_screenshot_key(scancode) || is_fullscreen_toggle(scancode, KMOD_NONE);
}

}  // namespace

// One bad name refuses the whole list, and `why` is written only then.
std::optional<std::vector<OwnKey>> own_keys_from(const NamedOwnKeys& named, std::string& why) {
    std::vector<OwnKey> keys;
    for (const auto& [use_name, key_names] : named) {
        const auto use = platform::game_key_use(use_name);
        if (!use) {
            why = "the game has no key " + platform::quoted_token(use_name);
            return std::nullopt;
        }
        for (const std::string& name : key_names) {
            const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
            const std::string said =
                platform::quoted_token(name) + " for " + platform::quoted_token(use_name);
            if (key == SDLK_UNKNOWN) {
                why = said + " is not one of SDL's key names";
                return std::nullopt;
            }
            if (kept_by_the_window(name)) {
                why = said + " is the window's own key";
                return std::nullopt;
            }
            const auto same =
                std::find_if(keys.begin(), keys.end(), [&](const OwnKey& k) { return k.key == key; });
            if (same != keys.end()) {
                // What counts is the code given: "W" twice for "up" is kept once, but "W" for both
                // "up" and "down" is refused.
                if (same->gives == use->key) continue;
                why = said + " is given to another key too";
                return std::nullopt;
            }
            keys.push_back({key, use->key});
        }
    }
    return keys;
}

std::optional<platform::Key> OwnKeyboard::key_down(SDL_Keycode key) {
    const auto own = std::find_if(keys_.begin(), keys_.end(), [&](const OwnKey& k) { return k.key == key; });
    // Set anew for each key, so a flag left by an own key that typed no text cannot swallow the
    // next key's.
    text_to_drop_ = own != keys_.end();
    if (!text_to_drop_) return std::nullopt;
    return own->gives;
}

// Reading clears the flag, so one key-down drops one text at most.
bool OwnKeyboard::text_is_its() { return std::exchange(text_to_drop_, false); }

}  // namespace window
