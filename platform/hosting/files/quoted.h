// Text from the user (a token, an option, a path) as a message shows it: in single quotes,
// with nothing reaching the terminal raw that could move it or hide what follows, and a NUL
// unable to cut the message short. On POSIX systems every byte that is not printable ASCII,
// and the backslash, is shown as \xHH; on Windows, where the console is UTF-8 and a backslash
// parts a path's folders, a path shows as typed and the rest is marked as <xHH> or <U+HHHH>
// (quoted.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The most of a token a message shows; a longer one is cut, with an ellipsis.
inline constexpr std::size_t longest_quoted_token = 40;

std::string in_quotes(std::string_view text, std::size_t longest = std::string_view::npos);

// A token: cut at longest_quoted_token.
inline std::string quoted_token(std::string_view token) { return in_quotes(token, longest_quoted_token); }

}  // namespace platform
