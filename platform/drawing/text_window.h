// The console's text window: where the next character goes, and how a character becomes the
// pixels of its cell.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/drawing/picture.h"

namespace platform {

class TextWindow {
public:
    static constexpr int columns = 80;
    static constexpr int rows = 25;
    static constexpr int cell_width = 8;
    static constexpr int cell_height = 16;

    // 1-based, like gotoxy's arguments.
    int column() const { return column_; }
    int row() const { return row_; }

    // Each coordinate modulo 256; a place outside the window is ignored.
    void go_to(int column, int row);
    // Writes the bytes at the cursor into `picture` and moves the cursor on.
    void write(Picture& picture, std::string_view bytes);

private:
    int column_ = 1;
    int row_ = 1;
};

}  // namespace platform
