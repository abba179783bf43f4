// Console text over the graphics: an 80 by 25 text window drawn into the picture in 8 by 16
// cells, in light grey on the background.
#pragma once

#include <concepts>
#include <initializer_list>

namespace platform {

void gotoxy(int column, int row);

// Prints `format` with %d conversions (flags and width), %% and literal text. A '%' that starts
// no valid conversion is printed with the rest of the format as it stands.
void print_formatted(const char* format, std::initializer_list<int> values);

template <std::integral... Values>
void printf(const char* format, Values... values) {
    print_formatted(format, {static_cast<int>(values)...});
}

}  // namespace platform
