#include "picture.h"

#include <cstddef>
#include <cstring>

namespace platform {

namespace {

// The colour each palette entry shows now, as 0xRRGGBB.
std::array<std::uint32_t, 16> shown_colours(const Picture& picture) {
    std::array<std::uint32_t, 16> shown{};
    for (std::size_t entry = 0; entry < shown.size(); ++entry) {
        shown[entry] = standard_colours[picture.palette[entry] & 0x0Fu];
    }
    return shown;
}

}  // namespace

void to_argb(const Picture& picture, std::span<std::uint32_t> out) {
    const auto shown = shown_colours(picture);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        out[i] = 0xFF000000u | shown[picture.pixels[i] & 0x0Fu];
}

void to_rgba_bytes(const Picture& picture, std::span<std::uint8_t> out) {
    // Each entry's four bytes laid out once, so a pixel is one four-byte copy the compiler can
    // keep in registers, instead of four byte stores it must assume alias the picture.
    std::array<std::array<std::uint8_t, 4>, 16> bytes{};
    const auto shown = shown_colours(picture);
    for (std::size_t entry = 0; entry < bytes.size(); ++entry) {
        const std::uint32_t rgb = shown[entry];
        bytes[entry] = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                        static_cast<std::uint8_t>(rgb), 0xFF};
    }
    std::uint8_t* to = out.data();
    for (const std::uint8_t pixel : picture.pixels) {
        std::memcpy(to, bytes[pixel & 0x0Fu].data(), 4);
        to += 4;
    }
}

}  // namespace platform
