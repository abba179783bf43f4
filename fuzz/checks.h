// What the fuzz targets check with: a property that fails stops the fuzzer with the input.
#pragma once

#include <cstdlib>
#include <string_view>

namespace fuzz {

inline void check(bool holds) {
    if (!holds) std::abort();
}

// A message fit for a terminal: printable ASCII only.
inline bool printable(std::string_view text) {
    for (const char byte : text) {
        if (byte < ' ' || byte > '~') return false;
    }
    return true;
}

}  // namespace fuzz
