#include "platform/drawing/text_window.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "platform/drawing/console_font.h"

namespace platform {

namespace {

constexpr std::uint8_t text_colour = 7;  // light grey
constexpr std::size_t glyph_width = TextWindow::cell_width;
constexpr std::size_t glyph_height = TextWindow::cell_height;
constexpr std::size_t row_bytes = screen_width;

using CellRow = std::array<std::uint8_t, glyph_width>;

// Every glyph row, as the eight pixels it paints: lit ones in the text colour, the rest in the
// background, entry 0.
constexpr std::array<CellRow, 256> painted_rows = [] {
    std::array<CellRow, 256> rows{};
    for (std::size_t bits = 0; bits < rows.size(); ++bits) {
        for (std::size_t i = 0; i < glyph_width; ++i) {
            rows[bits][i] = ((bits >> (glyph_width - 1 - i)) & 1u) ? text_colour : std::uint8_t{0};
        }
    }
    return rows;
}();

std::uint8_t* cell_origin(Picture& picture, int column, int row) {
    const auto x = static_cast<std::size_t>(column - 1) * glyph_width;
    return picture.row((row - 1) * static_cast<int>(glyph_height)).data() + x;
}

// A character repaints its whole cell, so whatever was drawn there before is gone.
void paint_cell(Picture& picture, int column, int row, std::uint8_t code) {
    std::uint8_t* line = cell_origin(picture, column, row);
    for (const std::uint8_t bits : console_font[code]) {
        std::memcpy(line, painted_rows[bits].data(), glyph_width);
        line += row_bytes;
    }
}

// Past the last row the window scrolls up one row, as a console does: the picture under rows 2
// to 25 moves up by a cell's height, graphics and all, and the last row is cleared to the
// background. The cursor stays on the last row.
void next_row(Picture& picture, int& row) {
    if (row < TextWindow::rows) {
        ++row;
        return;
    }
    std::uint8_t* window = picture.pixels.data();
    const std::size_t text_row_bytes = glyph_height * row_bytes;
    const std::size_t kept = static_cast<std::size_t>(TextWindow::rows - 1) * text_row_bytes;
    std::memmove(window, window + text_row_bytes, kept);
    std::fill_n(window + kept, text_row_bytes, std::uint8_t{0});
}

}  // namespace

void TextWindow::go_to(int column, int row) {
    column &= 0xFF;
    row &= 0xFF;
    if (column < 1 || column > columns || row < 1 || row > rows) return;
    column_ = column;
    row_ = row;
}

// "\n" goes to column 1 of the next row, "\r" to column 1 of this one; every other byte is drawn
// as its code page 437 glyph. Text past column 80 goes on at column 1 of the next row.
void TextWindow::write(Picture& picture, std::string_view bytes) {
    for (const char byte : bytes) {
        const auto code = static_cast<std::uint8_t>(byte);
        if (code == '\n') {
            column_ = 1;
            next_row(picture, row_);
        } else if (code == '\r') {
            column_ = 1;
        } else {
            paint_cell(picture, column_, row_, code);
            if (++column_ > columns) {
                column_ = 1;
                next_row(picture, row_);
            }
        }
    }
}

}  // namespace platform
