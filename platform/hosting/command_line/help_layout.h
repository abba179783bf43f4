// A program's --help fits a terminal of 80 columns: the options' names in the first 28, then
// their words, wrapped.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

inline constexpr std::size_t help_names_width = 28;
inline constexpr std::size_t help_width = 79;

// `text` broken between words into lines of at most `width` characters where the words allow.
std::string wrapped(const std::string& text, std::size_t width = help_width);

}  // namespace platform
