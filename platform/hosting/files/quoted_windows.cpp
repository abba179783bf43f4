#include <cstdint>

#include "platform/hosting/files/quoted.h"

namespace platform {

namespace {

constexpr std::string_view hex = "0123456789abcdef";

// The length of the UTF-8 character at the start of `text`, and the character; 0 where the
// bytes there are not one (overlong, a surrogate, past U+10FFFF, cut short).
std::size_t utf8_character(std::string_view text, std::uint32_t& character) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t size = lead < 0x80                   ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
    if (size == 0 || text.size() < size) return 0;
    character = size == 1 ? lead : lead & (0x7F >> size);
    for (std::size_t i = 1; i < size; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        character = (character << 6) | (next & 0x3F);
    }
    constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (character < least[size] || character > 0x10FFFF || (character >= 0xD800 && character < 0xE000))
        return 0;
    return size;
}

// Characters that would show as nothing, or move or turn the text around them.
bool invisible(std::uint32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

void hex_digits(std::string& shown, std::uint32_t value, int digits, std::string_view digit_set = hex) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) shown += digit_set[(value >> shift) & 0x0F];
}

}  // namespace

// Windows' console takes UTF-8 (the manifest's code page) and `\` parts a path's folders: a
// path is shown as typed. What is not shown raw is marked in a form no Windows name can hold,
// as a name cannot hold '<': a byte that is not UTF-8 as <xHH>, a control or invisible
// character as <U+HHHH>, and '<' itself as <x3c>.
std::string in_quotes(std::string_view text, std::size_t longest) {
    std::string shown = "'";
    std::size_t at = 0;
    while (at < text.size() && at < longest) {
        std::uint32_t character = 0;
        const std::size_t size = utf8_character(text.substr(at), character);
        if (size == 0 || character == '<') {
            shown += "<x";
            hex_digits(shown, static_cast<unsigned char>(text[at]), 2);
            shown += '>';
            ++at;
            continue;
        }
        if (invisible(character)) {
            shown += "<U+";
            hex_digits(shown, character, character > 0xFFFF ? 6 : 4, "0123456789ABCDEF");
            shown += '>';
        } else {
            shown += text.substr(at, size);
        }
        at += size;
    }
    if (at < text.size()) shown += "...";
    return shown + "'";
}

}  // namespace platform
