// The key script: which keys are pressed at which moment of the run.
//
//   tokens separated by white space; '#' starts a comment to the end of the line
//   @N      the script time becomes N ms from the start of the run
//   +N      the script time moves N ms on
//   KEY     one key pressed at the script time; KEY*N presses it N times
//   epoch:N what the wall clock (time) reads at the start of the run, in seconds since 1970
//           (at most once; a replay holds the one its live run read)
//
// Keys: enter, esc, space, tab, backspace; the extended keys up, down, left, right, home, end,
// pgup, pgdn, ins, del, f1 to f12 (0 and then the scan code); code:N for one raw code 0 to 255;
// any other single printable character stands for itself ('#' is code:35).
//
// A UTF-8 byte-order mark at the very start, which some editors write, is read as nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/key_queue.h"

namespace platform {

// 16 bytes: a script's memory is 16 bytes for each run of one key at one time.
struct ScriptedKey {
    std::int64_t at_ms;
    Key key;
    std::int32_t presses;

    bool operator==(const ScriptedKey&) const = default;
};
static_assert(sizeof(ScriptedKey) == 16);

// The most keys one script may press in all, KEY*N counting N: hours of a held key's
// repeats, far beyond any game played, and few enough that a script which makes the game work
// through them takes seconds, not hours, and its memory stays small.
inline constexpr std::int64_t most_key_presses = 1'000'000;

// A script that cannot be read: the message names the token and its line.
class KeyScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct KeyScript {
    // In time order; keys of the same time in script order.
    std::vector<ScriptedKey> keys;
    std::optional<std::int64_t> epoch_seconds;
    // The furthest time the script came to, with or without a key there: how far the run it
    // was recorded from got (its recorder notes the clock at least once a second).
    std::int64_t end_ms = 0;
};

// Throws KeyScriptError.
KeyScript parse_key_script(std::string_view script);

// The same for a program built without exceptions (the page): what is wrong, if anything,
// instead of a throw.
struct CheckedKeyScript {
    KeyScript script;
    std::optional<std::string> error;
};
CheckedKeyScript check_key_script(std::string_view script);

// The script's text as the parser reads it, from the file's bytes: UTF-16 with its byte-order
// mark made UTF-8 (index 0), or why it cannot be (index 1).
std::variant<std::string, std::string> key_script_text(std::string_view bytes);

// The token that presses `key` (its time aside), as the parser reads it back.
std::string key_script_token(const ScriptedKey& key);

}  // namespace platform
