// Text from the user (a token, an option, a path) as a message shows it: in single quotes,
// every byte that is not printable ASCII, and the backslash (but on Windows, where it parts a
// path's folders), as \xHH, so that nothing reaches the terminal raw and a NUL cannot cut the
// message short.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The most of a token a message shows; a longer one is cut, with an ellipsis.
inline constexpr std::size_t longest_quoted_token = 40;

std::string quoted(std::string_view text, std::size_t longest = std::string_view::npos);

// A token: cut at longest_quoted_token.
inline std::string quoted_token(std::string_view token) { return quoted(token, longest_quoted_token); }

}  // namespace platform
