/*
 * Checks format_text, which puts ints from a vector into the %d conversions of a format string, by
 * comparing its whole result with the exact text expected. Most checks are table rows: each suite
 * hands its FormatCase rows to one shared parameterised test. Two plain tests at the end build
 * their input in code, since one depends on max_field_width and the other covers a range of byte
 * values.
 */
#include "platform/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace platform {
namespace {

// One row of a table. Conversions take the values from left to right, so {24, 338} fills the first
// %d with 24 and the second with 338.
struct FormatCase {
    std::string format;
    std::vector<int> values;
    std::string expected;
};

class Formatting : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formatting, GivesTheTextTheConsoleShows) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(format_text(c.format, c.values), c.expected);
}

// In "%3d % Complete" only the %3d converts: 2 is padded to "  2", while "% C" is no conversion
// and stays as text. A width is a minimum and never cuts digits, so 1000 under %3d gives all four.
INSTANTIATE_TEST_SUITE_P(GameFormats, Formatting,
                         ::testing::Values(FormatCase{"%3d % Complete", {0}, "  0 % Complete"},
                                           FormatCase{"%3d % Complete", {2}, "  2 % Complete"},
                                           FormatCase{"%3d % Complete", {100}, "100 % Complete"},
                                           FormatCase{"                                   SCORE:%3d",
                                                      {40},
                                                      "                                   SCORE: 40"},
                                           FormatCase{"SCORE:%3d", {1000}, "SCORE:1000"},
                                           FormatCase{"    SPEED:%2d", {1}, "    SPEED: 1"},
                                           FormatCase{"    SPEED:%2d", {123}, "    SPEED:123"},
                                           FormatCase{"\n\n#box:\nby=%d  ", {409}, "\n\n#box:\nby=409  "},
                                           FormatCase{"\nx=%d  \ny=%d  ", {24, 338}, "\nx=24  \ny=338  "},
                                           FormatCase{"* QUORBINEX v1.2 *", {}, "* QUORBINEX v1.2 *"},
                                           FormatCase{"\xDD", {}, "\xDD"}));

// Where flags clash, '-' beats '0' and '+' beats the space. The sign counts towards the width and
// goes before zero padding, so -42 under %05d gives "-0042". INT_MIN takes 11 characters with its
// sign, so %11d adds nothing and %12d adds one space; its magnitude does not fit in an int, so it
// cannot simply be negated.
INSTANTIATE_TEST_SUITE_P(
    FlagsAndWidths, Formatting,
    ::testing::Values(
        FormatCase{"%d", {-42}, "-42"}, FormatCase{"%5d|", {42}, "   42|"},
        FormatCase{"%-5d|", {42}, "42   |"}, FormatCase{"%-5d|", {-42}, "-42  |"},
        FormatCase{"%05d", {42}, "00042"}, FormatCase{"%05d", {-42}, "-0042"},
        FormatCase{"%-05d|", {7}, "7    |"}, FormatCase{"%+d", {42}, "+42"}, FormatCase{"%+d", {-42}, "-42"},
        FormatCase{"%+d", {0}, "+0"}, FormatCase{"% d", {42}, " 42"}, FormatCase{"% d", {-42}, "-42"},
        FormatCase{"%+ d", {42}, "+42"}, FormatCase{"% 5d", {42}, "   42"},
        FormatCase{"%+05d", {42}, "+0042"}, FormatCase{"%#d", {5}, "5"}, FormatCase{"%1d", {12345}, "12345"},
        FormatCase{"%0d", {3}, "3"}, FormatCase{"%d", {INT_MIN}, "-2147483648"},
        FormatCase{"%d", {INT_MAX}, "2147483647"}, FormatCase{"%11d|", {INT_MIN}, "-2147483648|"},
        FormatCase{"%12d|", {INT_MIN}, " -2147483648|"}, FormatCase{"%d%d%d", {1, -2, 3}, "1-23"}));

// In "%d % %d" the first %d gives 1, then "% %" fails and the later, valid %d stays as text too. A
// precision or a length modifier also makes a conversion invalid. The eleven-digit width is larger
// than a 32-bit int can hold and must still come back as text.
INSTANTIATE_TEST_SUITE_P(
    PercentSigns, Formatting,
    ::testing::Values(FormatCase{"%%", {}, "%"}, FormatCase{"100%%", {}, "100%"},
                      FormatCase{"%d%%", {3}, "3%"}, FormatCase{"%", {}, "%"}, FormatCase{"50%", {}, "50%"},
                      FormatCase{"%-", {}, "%-"}, FormatCase{"%5", {1}, "%5"},
                      // A '%' that starts no valid conversion: the rest as it stands, nothing more converted.
                      FormatCase{"%s and %d", {1}, "%s and %d"}, FormatCase{"%d %q %d", {1, 2}, "1 %q %d"},
                      FormatCase{"%d % %d", {1, 2}, "1 % %d"}, FormatCase{"%.2d", {3}, "%.2d"},
                      FormatCase{"%ld", {3}, "%ld"}, FormatCase{"%x%%", {3}, "%x%%"},
                      FormatCase{"%1025d", {1}, "%1025d"},
                      FormatCase{"%99999999999d", {1}, "%99999999999d"}));

INSTANTIATE_TEST_SUITE_P(Values, Formatting,
                         ::testing::Values(FormatCase{"%d %d", {1}, "1 0"},   // a missing value shows 0
                                           FormatCase{"%d", {1, 2, 3}, "1"},  // extra values are not shown
                                           FormatCase{"no conversions", {5}, "no conversions"},
                                           FormatCase{"", {}, ""}));

TEST(Formatting, HonoursTheLongestWidth) {
    const std::string longest = "%" + std::to_string(max_field_width) + "d";
    const std::string text = format_text(longest, std::vector<int>{7});
    EXPECT_EQ(text.size(), static_cast<std::size_t>(max_field_width));
    EXPECT_EQ(text.back(), '7');
    // The first character that is not a space is the last one, so everything before the 7 is
    // padding.
    EXPECT_EQ(text.find_first_not_of(' '), text.size() - 1);
    const std::string too_wide = "%" + std::to_string(max_field_width + 1) + "d";
    EXPECT_EQ(format_text(too_wide, std::vector<int>{7}), too_wide);
}

TEST(Formatting, KeepsEveryByteOfTheFormat) {
    std::string every_byte;
    for (int code = 1; code < 256; ++code) {
        // '%' is left out because it would start a conversion; the other 254 codes from 1 to 255
        // must come back unchanged.
        if (code != '%') every_byte += static_cast<char>(code);
    }
    EXPECT_EQ(format_text(every_byte, {}), every_byte);
}

}  // namespace
}  // namespace platform
