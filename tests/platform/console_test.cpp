/*
 * Checks console text by the pixels it leaves in the machine's picture. Tests place the cursor
 * with gotoxy, write with printf, and then compare cells with the font's glyphs and read the
 * cursor back. Columns and rows count from 1 and a cell is 8 by 16 pixels, so the 80 by 25 window
 * covers the top 400 pixel rows, with graphics possible below it. The later tests cover scrolling,
 * clearing and the traced calls.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <utility>
#include <vector>

#include "platform/drawing/console_font.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "tests/platform/graphics_fixture.h"

namespace platform {
namespace {

constexpr int text_colour = 7;

class Console : public testing_support::InGraphicsMode {
protected:
    // A reference to the live picture, so tests can also paint into it before they write text.
    static Picture& picture() { return machine().picture; }
    static std::pair<int, int> cursor() { return {machine().console.column(), machine().console.row()}; }

    // Whether the cell shows `code` exactly: its glyph in the text colour on the background.
    static bool cell_shows(int column, int row, unsigned char code) {
        const ConsoleGlyph& glyph = console_font[code];
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x) {
                // The highest bit of a glyph byte is the leftmost pixel, hence the shift by 7 - x.
                const bool lit = (glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1;
                if (picture().at(8 * (column - 1) + x, 16 * (row - 1) + y) != (lit ? text_colour : 0))
                    return false;
            }
        }
        return true;
    }

    // Does not wrap, so the text must fit in its row. The cast matters for codes from 0x80 up,
    // which would be negative indexes into the font where char is signed.
    static bool row_shows(int column, int row, std::string_view text) {
        for (const char c : text) {
            if (!cell_shows(column++, row, static_cast<unsigned char>(c))) return false;
        }
        return true;
    }
};

TEST_F(Console, TheHalfBlockLightsTheLeftFourColumnsOverTheWholeCell) {
    for (const std::uint8_t bits : console_font[0xDD]) EXPECT_EQ(bits, 0xF0);
    gotoxy(15, 18);
    printf("\xDD");
    // Cell (15, 18) starts at x = 8 * 14 = 112 and y = 16 * 17 = 272.
    for (int y = 272; y < 288; ++y) {
        for (int x = 112; x < 120; ++x)
            EXPECT_EQ(picture().at(x, y), x < 116 ? text_colour : 0) << x << "," << y;
    }
}

TEST_F(Console, TheGlyphsAreCodePage437) {
    // A few codes whose shapes differ between code pages: the full block, the shades, the box
    // corner and the capitals, compared by the lit pixels they must have.
    for (const std::uint8_t bits : console_font[0xDB]) EXPECT_EQ(bits, 0xFF);  // full block
    for (const std::uint8_t bits : console_font[0xDE]) EXPECT_EQ(bits, 0x0F);  // right half block
    for (const std::uint8_t bits : console_font[0x20]) EXPECT_EQ(bits, 0x00);  // space
    int lit_in_a = 0;
    for (const std::uint8_t bits : console_font['A']) lit_in_a += std::popcount(bits);
    EXPECT_GT(lit_in_a, 10);
    EXPECT_NE(console_font['A'], console_font['B']);
    // The single box lines run across the cell and down its full height.
    EXPECT_EQ(std::count(console_font[0xC4].begin(), console_font[0xC4].end(), 0xFF), 1);
    // 0x18 lights the two middle columns, 3 and 4 counted from 0, in each row of the glyph.
    for (const std::uint8_t bits : console_font[0xB3]) EXPECT_EQ(bits, 0x18);
}

TEST_F(Console, ACharacterRepaintsItsWholeCell) {
    // A background other than 0 shows whether the unlit pixels of the glyph are written too.
    picture().pixels.fill(5);
    gotoxy(3, 2);
    printf("A");
    EXPECT_TRUE(cell_shows(3, 2, 'A'));
    // The cell covers x 16 to 23 and y 16 to 31; the four probes lie one pixel outside each side.
    EXPECT_EQ(picture().at(15, 16), 5);  // the cells beside it are untouched
    EXPECT_EQ(picture().at(24, 16), 5);
    EXPECT_EQ(picture().at(16, 15), 5);
    EXPECT_EQ(picture().at(16, 32), 5);
    gotoxy(3, 2);
    printf(" ");
    for (int y = 16; y < 32; ++y) {
        for (int x = 16; x < 24; ++x) EXPECT_EQ(picture().at(x, y), 0);
    }
}

TEST_F(Console, CellsLieAtEightTimesTheColumnAndSixteenTimesTheRow) {
    // (The last cell of the window is left out: writing there scrolls the window.)
    const std::vector<std::pair<int, int>> places = {{1, 1}, {80, 1}, {1, 25}, {80, 24}, {37, 18}, {33, 17}};
    for (const auto& [column, row] : places) {
        SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
        // Clearing first lets the count below see only this one character.
        cleardevice();
        gotoxy(column, row);
        printf("\xDB");
        EXPECT_EQ(picture().at(8 * (column - 1), 16 * (row - 1)), text_colour);
        EXPECT_EQ(picture().at(8 * column - 1, 16 * row - 1), text_colour);
        int lit = 0;
        for (const std::uint8_t value : picture().pixels) lit += value != 0;
        // The two corners fix the position, and the count of 128 proves that nothing outside the
        // cell was lit.
        EXPECT_EQ(lit, 8 * 16);
    }
}

TEST_F(Console, TextPastColumn80GoesOnAtColumn1OfTheNextRow) {
    gotoxy(79, 3);
    printf("abc");
    EXPECT_TRUE(cell_shows(79, 3, 'a'));
    EXPECT_TRUE(cell_shows(80, 3, 'b'));
    EXPECT_TRUE(cell_shows(1, 4, 'c'));
    // The b fills column 80, the c goes to column 1 of row 4, and the cursor stops after it.
    EXPECT_EQ(cursor(), std::make_pair(2, 4));
}

TEST_F(Console, LineBreakAndCarriageReturn) {
    gotoxy(10, 5);
    printf("x\ny");
    EXPECT_TRUE(cell_shows(10, 5, 'x'));
    EXPECT_TRUE(cell_shows(1, 6, 'y'));
    // The two z follow the y in columns 2 and 3; the return goes to column 1 of the same row,
    // where Q replaces the y and leaves the rest standing.
    printf("zz\rQ");
    // Shows that the helper tells z from Z, so the next check means something.
    EXPECT_TRUE(row_shows(1, 6, "QzZ") == false);
    EXPECT_TRUE(row_shows(1, 6, "Qzz"));
    EXPECT_EQ(cursor(), std::make_pair(2, 6));
}

TEST_F(Console, GotoxyTakesEachCoordinateModulo256AndIgnoresPlacesOutsideTheWindow) {
    gotoxy(579, 1);
    // 579 = 2 * 256 + 67.
    EXPECT_EQ(cursor(), std::make_pair(67, 1));
    gotoxy(256 + 5, 512 + 2);
    EXPECT_EQ(cursor(), std::make_pair(5, 2));
    // The range is checked after the modulo: 256 becomes 0, 282 becomes 26 and -1 becomes 255, all
    // outside the window. The cursor must then stay at (5, 2), where the last accepted call put
    // it.
    for (const auto& [column, row] : std::vector<std::pair<int, int>>{
             {0, 5}, {81, 5}, {5, 0}, {5, 26}, {-1, 5}, {5, -1}, {256, 3}, {3, 256 + 26}, {0, 0}}) {
        gotoxy(column, row);
        EXPECT_EQ(cursor(), std::make_pair(5, 2)) << column << "," << row;
    }
}

TEST_F(Console, TheDebuggingOverlayLandsWhereThePlayScreenExpects) {
    gotoxy(5, 2);
    printf("* QUORBINEX v1.2 *");
    printf("                                   SCORE:%3d", 0);
    printf("    SPEED:%2d", 1);
    // This is column 579, which wraps to 67. The text has 15 characters, so its trailing space
    // falls on column 1 of row 2, and the two line breaks that follow lead to row 4, not 3.
    gotoxy(639 - 60, 1);
    printf("debugging mode ");
    printf("\n\n#box:\nby=%d  ", 409);
    printf("\n\n#ball:");
    printf("\nx=%d  \ny=%d  ", 24, 24);
    printf("\n\ngetmaxx = %d", 639);
    printf("\ngetmaxy = %d", 479);
    EXPECT_TRUE(row_shows(5, 2, "* QUORBINEX v1.2 *"));
    // The title takes columns 5 to 22 and 35 spaces follow it, so SCORE starts at column 58.
    EXPECT_TRUE(row_shows(58, 2, "SCORE:  0    SPEED: 1"));
    EXPECT_TRUE(row_shows(67, 1, "debugging mode"));
    EXPECT_TRUE(row_shows(1, 4, "#box:"));
    EXPECT_TRUE(row_shows(1, 5, "by=409  "));
    EXPECT_TRUE(row_shows(1, 7, "#ball:"));
    EXPECT_TRUE(row_shows(1, 8, "x=24  "));
    EXPECT_TRUE(row_shows(1, 9, "y=24  "));
    EXPECT_TRUE(row_shows(1, 11, "getmaxx = 639"));
    EXPECT_TRUE(row_shows(1, 12, "getmaxy = 479"));
}

TEST_F(Console, TheLoadingPercentageShowsThePercentSignAndTheRestUnchanged) {
    gotoxy(33, 17);
    // The second percent sign is followed by a space and must be printed as it stands, without
    // taking a value.
    printf("%3d % Complete", 0);
    EXPECT_TRUE(row_shows(33, 17, "  0 % Complete"));
    gotoxy(33, 17);
    printf("%3d % Complete", 100);
    EXPECT_TRUE(row_shows(33, 17, "100 % Complete"));
    // The text is 14 characters long: 33 + 14 = 47.
    EXPECT_EQ(cursor(), std::make_pair(47, 17));
}

TEST_F(Console, PastTheLastRowTheWindowScrollsUpOneRow) {
    // Sets the colour of the rectangles only; the text checked below still appears in text_colour.
    setcolor(3);
    rectangle(0, 400, 639, 479);  // below the window: never moved
    // Equal corners make this a single pixel, used as a marker inside the window.
    rectangle(100, 100, 100, 100);
    gotoxy(1, 25);
    // The line break on row 25 scrolls the window, which lifts the a to row 24 and leaves row 25
    // free for the b.
    printf("a\nb");
    EXPECT_TRUE(cell_shows(1, 24, 'a'));
    EXPECT_TRUE(cell_shows(1, 25, 'b'));
    EXPECT_TRUE(cell_shows(2, 25, ' '));
    EXPECT_EQ(cursor(), std::make_pair(2, 25));
    // One text row is 16 pixels, so the marker goes from y = 100 to 84.
    EXPECT_EQ(picture().at(100, 84), 3);  // the graphics under the window moved up with it
    EXPECT_EQ(picture().at(100, 100), 0);
    EXPECT_EQ(picture().at(0, 400), 3);
    EXPECT_EQ(picture().at(639, 479), 3);
    gotoxy(80, 25);
    // The c fills the last cell and moves up to row 24 with the scroll. The a has now been lifted
    // twice, to row 23.
    printf("cd");  // wrapping past the last cell scrolls too
    EXPECT_TRUE(cell_shows(80, 24, 'c'));
    EXPECT_TRUE(cell_shows(1, 25, 'd'));
    EXPECT_TRUE(cell_shows(1, 23, 'a'));
}

TEST_F(Console, CleardeviceErasesTheTextAndHomesTheCursor) {
    gotoxy(10, 10);
    printf("hello");
    cleardevice();
    for (const std::uint8_t value : picture().pixels) ASSERT_EQ(value, 0);
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
}

TEST_F(Console, ConsoleCallsAreTracedWithTheFormatTheValuesAndTheText) {
    using Arg = std::variant<int, std::string>;
    gotoxy(579, 1);
    printf("%3d % Complete", 42);
    printf("\nx=%d  \ny=%d  ", 24, -7);
    printf("LOADING");
    ASSERT_EQ(tracer_.calls.size(), 4u);
    EXPECT_EQ(tracer_.calls[0].op, "gotoxy");
    // The trace holds the arguments as passed, before the modulo makes column 67 of 579.
    EXPECT_EQ(tracer_.calls[0].args, (std::vector<Arg>{579, 1}));
    EXPECT_EQ(tracer_.calls[1].op, "printf");
    // The format comes first, unexpanded, then its values; the finished text is kept separately in
    // the text field.
    EXPECT_EQ(tracer_.calls[1].args, (std::vector<Arg>{std::string("%3d % Complete"), 42}));
    EXPECT_EQ(tracer_.calls[1].text, " 42 % Complete");
    EXPECT_EQ(tracer_.calls[2].args, (std::vector<Arg>{std::string("\nx=%d  \ny=%d  "), 24, -7}));
    EXPECT_EQ(tracer_.calls[2].text, "\nx=24  \ny=-7  ");
    EXPECT_EQ(tracer_.calls[3].args, (std::vector<Arg>{std::string("LOADING")}));
    EXPECT_EQ(tracer_.calls[3].text, "LOADING");
    for (const auto& call : tracer_.calls) EXPECT_FALSE(call.ret.has_value());
}

TEST_F(Console, EveryByteIsDrawnWithoutLeavingTheWindow) {
    std::string every_byte;
    // Starts at 1 because a zero byte would end the C string passed to printf.
    for (int code = 1; code < 256; ++code) every_byte += static_cast<char>(code);
    gotoxy(1, 1);
    // The string itself is the format, so its percent sign, followed by &, must not ask for a
    // value. Twenty rounds are some 5100 bytes for a window of 2000 cells, which forces scrolling
    // and leaves the cursor on row 25.
    for (int i = 0; i < 20; ++i) printf(every_byte.c_str());
    for (const std::uint8_t value : picture().pixels) ASSERT_TRUE(value == 0 || value == text_colour);
    EXPECT_GE(cursor().first, 1);
    EXPECT_LE(cursor().first, 80);
    EXPECT_EQ(cursor().second, 25);
}

}  // namespace
}  // namespace platform
