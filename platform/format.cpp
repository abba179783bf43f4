/*
 * Expands a printf-like format whose conversions are %d, with flags and a width, and %%.
 * format_text copies plain characters; at a '%', parse_conversion reads the layout and
 * append_decimal writes the next value in it. The parsed length moves the scan on, and a failed
 * parse ends it, with the rest of the format copied as it stands.
 */
#include "platform/format.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

namespace {

struct Conversion {
    bool percent = false;  // "%%"
    bool left_align = false;
    bool plus_sign = false;
    bool space_sign = false;
    bool zero_pad = false;
    int width = 0;
    std::size_t length = 0;  // characters of the format it takes, the '%' included
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The conversion that `text`, starting at its '%', asks for; none if it is not a valid one.
std::optional<Conversion> parse_conversion(std::string_view text) {
    Conversion conversion;
    std::size_t at = 1;
    // Only a second '%' straight after the first counts; "%5%" fails at the test for 'd'.
    if (at < text.size() && text[at] == '%') {
        conversion.percent = true;
        conversion.length = 2;
        return conversion;
    }
    // Flags may repeat and come in any order; '#' is accepted without effect. Zeros here are
    // flags, so "%05d" gives zero_pad and width 5.
    for (; at < text.size(); ++at) {
        const char flag = text[at];
        if (flag == '-') {
            conversion.left_align = true;
        } else if (flag == '+') {
            conversion.plus_sign = true;
        } else if (flag == ' ') {
            conversion.space_sign = true;
        } else if (flag == '0') {
            conversion.zero_pad = true;
        } else if (flag != '#') {
            break;
        }
    }
    for (; at < text.size() && is_digit(text[at]); ++at) {
        conversion.width = conversion.width * 10 + (text[at] - '0');
        // Tested at each digit, so a long run of them is refused before the number grows further.
        if (conversion.width > max_field_width) return std::nullopt;
    }
    if (at >= text.size() || text[at] != 'd') return std::nullopt;
    conversion.length = at + 1;
    return conversion;
}

void append_decimal(std::string& out, int value, const Conversion& conversion) {
    std::string digits;
    // Widened first, so that the most negative int has a magnitude too.
    auto magnitude = static_cast<std::uint64_t>(value < 0 ? -static_cast<std::int64_t>(value) : value);
    // Runs at least once, so that 0 gives "0".
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);

    std::string sign;
    if (value < 0) {
        sign = "-";
    } else if (conversion.plus_sign) {
        sign = "+";
    } else if (conversion.space_sign) {
        sign = " ";
    }

    const auto used = sign.size() + digits.size();
    const auto width = static_cast<std::size_t>(conversion.width);
    const std::size_t padding = width > used ? width - used : 0;
    // Left alignment overrides zero padding. Zeros go between sign and digits: -42 under "%06d"
    // uses 3 characters, so 3 zeros make "-00042".
    if (conversion.left_align) {
        out += sign + digits;
        out.append(padding, ' ');
    } else if (conversion.zero_pad) {
        out += sign;
        out.append(padding, '0');
        out += digits;
    } else {
        out.append(padding, ' ');
        out += sign + digits;
    }
}

}  // namespace

std::string format_text(std::string_view format, std::span<const int> values) {
    std::string out;
    std::size_t next_value = 0;
    std::size_t at = 0;
    while (at < format.size()) {
        if (format[at] != '%') {
            out += format[at++];
            continue;
        }
        const auto conversion = parse_conversion(format.substr(at));
        if (!conversion) {
            out += format.substr(at);
            break;
        }
        if (conversion->percent) {
            out += '%';
        } else {
            // Once the values run out, each further %d prints 0; surplus values are ignored.
            append_decimal(out, next_value < values.size() ? values[next_value++] : 0, *conversion);
        }
        at += conversion->length;
    }
    return out;
}

}  // namespace platform
