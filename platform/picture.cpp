#include "picture.h"

#include <cstddef>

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
    const auto shown = shown_colours(picture);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const std::uint32_t rgb = shown[picture.pixels[i] & 0x0Fu];
        out[4 * i] = static_cast<std::uint8_t>(rgb >> 16);
        out[4 * i + 1] = static_cast<std::uint8_t>(rgb >> 8);
        out[4 * i + 2] = static_cast<std::uint8_t>(rgb);
        out[4 * i + 3] = 0xFF;
    }
}

}  // namespace platform
