// Whole numbers as the command line and the key script write them: decimal digits, a leading
// '-' only where negative values make sense, and never before a zero.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

inline std::optional<std::int64_t> parse_integer(std::string_view text, std::int64_t min, std::int64_t max) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end || value < min || value > max ||
        (value == 0 && text[0] == '-'))
        return std::nullopt;
    return value;
}

}  // namespace platform
