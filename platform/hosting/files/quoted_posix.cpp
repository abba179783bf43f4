/*
 * Works byte by byte, so the result is pure ASCII and a UTF-8 character becomes one escape per
 * byte: C3 A9 shows as \xc3\xa9.
 */
#include "platform/hosting/files/quoted.h"

namespace platform {

namespace {

constexpr std::string_view hex = "0123456789abcdef";

}  // namespace

std::string in_quotes(std::string_view text, std::size_t longest) {
    std::string shown = "'";
    for (const char byte : text.substr(0, longest)) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= ' ' && code < 0x7F && code != '\\') {
            shown += byte;
        } else {
            shown += "\\x";
            shown += hex[code >> 4];
            shown += hex[code & 0x0F];
        }
    }
    // `longest` counts bytes of the input, before escaping.
    if (text.size() > longest) shown += "...";
    return shown + "'";
}

}  // namespace platform
