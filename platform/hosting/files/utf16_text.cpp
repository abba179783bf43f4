/*
 * Reads 16-bit units in the given byte order, joins surrogate pairs and appends each character as
 * UTF-8. The first malformed unit ends the conversion with its byte offset, and the text so far is
 * dropped.
 */
#include "platform/hosting/files/utf16_text.h"

#include <cstdint>

namespace platform {

namespace {

void append_utf8(std::string& text, std::uint32_t character) {
    if (character < 0x80) {
        text += static_cast<char>(character);
        return;
    }
    // U+20AC has two trailing bytes: the lead is 0xE0 | 0x2, then 0x82 and 0xAC.
    const int trailing = character < 0x800 ? 1 : character < 0x10000 ? 2 : 3;
    constexpr unsigned char lead_marks[] = {0, 0xC0, 0xE0, 0xF0};
    text += static_cast<char>(lead_marks[trailing] | (character >> (6 * trailing)));
    for (int i = trailing - 1; i >= 0; --i) text += static_cast<char>(0x80 | ((character >> (6 * i)) & 0x3F));
}

}  // namespace

std::variant<std::string, BrokenUtf16> utf8_of_utf16(std::string_view bytes, ByteOrder order) {
    const auto unit_at = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]),
                   second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<std::uint32_t>(order == ByteOrder::little_endian ? first | (second << 8)
                                                                            : (first << 8) | second);
    };
    std::string text;
    text.reserve(bytes.size() / 2);
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        const std::uint32_t unit = unit_at(at);
        if (unit >= 0xDC00 && unit < 0xE000) return BrokenUtf16{at};
        if (unit < 0xD800 || unit >= 0xE000) {
            append_utf8(text, unit);
            continue;
        }
        // Keeps the read of the second half within `bytes`; the offset reported is the first
        // half's.
        if (at + 3 >= bytes.size()) return BrokenUtf16{at};
        const std::uint32_t low = unit_at(at + 2);
        if (low < 0xDC00 || low >= 0xE000) return BrokenUtf16{at};
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        append_utf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        at += 2;
    }
    // An odd length leaves one byte over, reported at its own offset.
    if (at < bytes.size()) return BrokenUtf16{at};
    return text;
}

}  // namespace platform
