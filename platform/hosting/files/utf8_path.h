// A path as the programs hold every path, in UTF-8, for std::filesystem: on Windows it would
// read a plain string in the C runtime's code page, and make a folder of another name.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

inline std::filesystem::path utf8_path(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace platform
