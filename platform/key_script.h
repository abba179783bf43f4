// The key script: which keys are pressed at which moment of the run.
//
//   tokens separated by white space; '#' starts a comment to the end of the line
//   @N      the script time becomes N ms from the start of the run
//   +N      the script time moves N ms on
//   KEY     one key pressed at the script time; KEY*N presses it N times
//
// Keys: enter, esc, space, tab, backspace; the extended keys up, down, left, right, home, end,
// pgup, pgdn, ins, del, f1 to f12 (0 and then the scan code); code:N for one raw code 0 to 255;
// any other single printable character stands for itself ('#' is code:35).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace platform {

struct ScriptedKey {
    std::int64_t at_ms;
    std::uint8_t code;  // the scan code of an extended key
    bool extended;
    std::int64_t presses;
};

// A script that cannot be read: the message names the token and its line.
class KeyScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// In time order; keys of the same time in script order. Throws KeyScriptError.
std::vector<ScriptedKey> parse_key_script(std::string_view script);

}  // namespace platform
