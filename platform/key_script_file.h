// A key script read from a file, for every program that replays one.
#pragma once

#include <string>

#include "platform/key_script.h"

namespace platform {

// Throws KeyScriptError naming the file, and for a bad token its line.
KeyScript read_key_script_file(const std::string& path);

}  // namespace platform
