// A key as the page hands it to the game: one number, the character code, or for an extended
// key 256 plus its scan code, so that its two codes stay together on the way. The page's key
// table (key_table.cpp) is written in these numbers.
#pragma once

#include <cstdint>

#include "platform/key_queue.h"

namespace web {

inline constexpr int extended_offset = 256;

constexpr int page_code(platform::Key key) { return (key.extended ? extended_offset : 0) + key.code; }

constexpr platform::Key key_of_page_code(int code) {
    return {code >= extended_offset,
            static_cast<std::uint8_t>(code >= extended_offset ? code - extended_offset : code)};
}

}  // namespace web
