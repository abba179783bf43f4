// A key script read from a file, for every program that replays one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/hosting/replay/key_script.h"

namespace platform {

// The longest script a file may hold, far beyond any session played or written by hand; a
// longer one (or /dev/zero) is refused before it can take the memory.
inline constexpr std::size_t longest_key_script_bytes = 64 * 1024 * 1024;

// What names standard input as the file to read.
inline constexpr std::string_view standard_input = "-";

// Why a script of `bytes` bytes is refused before it is read, the file's name aside: empty, or
// past the bound. None when its length is allowed.
std::optional<std::string> key_script_length_fault(std::uint64_t bytes);

// Why a file's text is taken for one cut short, and refused: its last line has no line break.
// Every file the programs write ends with one, and a token cut in two reads as another ("+20 d"
// for "+20 down"). None when it ends with one.
std::optional<std::string> key_script_cut_fault(std::string_view text);

// What is said of a recorded replay without its end line ("# end: ..."), which a run that did
// not end leaves (a crash, a power cut, a lost disk): it plays as far as it goes. None for one
// that has it, and for a script not recorded (one written by hand).
std::optional<std::string> key_script_end_missing(std::string_view text);

struct KeyScriptFile {
    KeyScript script;
    std::optional<std::string> notice;  // key_script_end_missing's, the file named
};

// Throws KeyScriptError naming the file, and for a bad token its line. "-" reads standard input.
KeyScriptFile read_key_script_file(const std::string& path);

}  // namespace platform
