// UTF-16 text turned into UTF-8, for a key script saved as UTF-16 (PowerShell 5's `>` and
// Out-File, Notepad's "UTF-16 LE"), which is the same text as one saved as UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

enum class ByteOrder { little_endian, big_endian };

// The offset of the first byte that is not part of a whole character: an odd last byte, or a
// surrogate without its other half.
struct BrokenUtf16 {
    std::size_t at;
};

std::variant<std::string, BrokenUtf16> utf8_of_utf16(std::string_view bytes, ByteOrder order);

}  // namespace platform
