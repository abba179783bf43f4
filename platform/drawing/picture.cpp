#include "platform/drawing/picture.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace platform {

void to_rgba_bytes(const Picture& picture, std::span<std::uint8_t> out, const Area& area) {
    // Each entry's four bytes laid out once, so a pixel is one four-byte copy the compiler can
    // keep in registers, instead of four byte stores it must assume alias the picture.
    std::array<std::array<std::uint8_t, 4>, 16> bytes{};
    for (std::size_t entry = 0; entry < bytes.size(); ++entry) {
        const std::uint32_t rgb = standard_colours[picture.palette[entry] & 0x0Fu];
        bytes[entry] = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                        static_cast<std::uint8_t>(rgb), 0xFF};
    }
    const auto width = static_cast<std::size_t>(area.width);
    for (int y = area.y; y < area.y + area.height; ++y) {
        const auto start = static_cast<std::size_t>(y * screen_width + area.x);
        const std::uint8_t* from = picture.pixels.data() + start;
        std::uint8_t* to = out.data() + 4 * start;
        for (std::size_t x = 0; x < width; ++x, to += 4) std::memcpy(to, bytes[from[x] & 0x0Fu].data(), 4);
    }
}

}  // namespace platform
