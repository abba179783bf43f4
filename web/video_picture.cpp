/*
 * Turns a 16-colour picture into one buffer of Y, U and V planes for a video encoder. An update
 * first compares the picture with the copy kept from the last one; only on a difference does it
 * convert the palette, then write each row enlarged into the three planes.
 */
#include "web/video_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace web {

namespace {

constexpr std::size_t luma_size = std::size_t{VideoPicture::width} * VideoPicture::height;
constexpr std::size_t chroma_width = VideoPicture::width / 2;
constexpr std::size_t chroma_size = luma_size / 4;
// Chroma samples per picture pixel in each direction: 1 at scale 2, where the loop copying chroma
// rows does nothing.
constexpr std::size_t chroma_per_pixel = VideoPicture::scale / 2;

std::uint8_t clamped(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

Yuv bt709_limited(std::uint32_t rgb) {
    const double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // The weights sum to 1, so luma stays within 0 to 255; white becomes Y 235 with U and V at
    // 128.
    const double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    // Each divisor is twice one minus that colour's weight, which bounds the difference to ±127.5,
    // then ±112: pure blue gives U 240.
    return {clamped(16 + luma * 219 / 255), clamped(128 + (b - luma) / 1.8556 * 224 / 255),
            clamped(128 + (r - luma) / 1.5748 * 224 / 255)};
}

VideoPicture::VideoPicture() : planes_(luma_size + 2 * chroma_size) {}

bool VideoPicture::update(const platform::Picture& picture) {
    // Without `filled_`, a first picture equal to the default `shown_` would leave the planes
    // zeroed, which is not black here.
    if (filled_ && shown_.pixels == picture.pixels && shown_.palette == picture.palette) return false;
    filled_ = true;
    shown_ = picture;
    // Colours are converted once per palette entry, not per pixel; pixel values index this
    // unchecked, so they must stay below 16.
    std::array<Yuv, 16> by_index{};
    for (std::size_t e = 0; e < by_index.size(); ++e)
        by_index[e] = bt709_limited(platform::standard_colours[picture.palette[e]]);
    std::uint8_t* const luma = planes_.data();
    std::uint8_t* const u = luma + luma_size;
    std::uint8_t* const v = u + chroma_size;
    for (int y = 0; y < platform::screen_height; ++y) {
        const auto row = picture.row(y);
        std::uint8_t* const luma_row = luma + std::size_t{static_cast<unsigned>(y * scale)} * width;
        std::uint8_t* const u_row =
            u + std::size_t{static_cast<unsigned>(y)} * chroma_per_pixel * chroma_width;
        std::uint8_t* const v_row =
            v + std::size_t{static_cast<unsigned>(y)} * chroma_per_pixel * chroma_width;
        for (std::size_t x = 0; x < row.size(); ++x) {
            const Yuv colour = by_index[row[x]];
            std::memset(luma_row + x * scale, colour.y, scale);
            std::memset(u_row + x * chroma_per_pixel, colour.u, chroma_per_pixel);
            std::memset(v_row + x * chroma_per_pixel, colour.v, chroma_per_pixel);
        }
        // The first output row is complete by now, so the rows below it are plain copies.
        for (std::size_t again = 1; again < scale; ++again)
            std::memcpy(luma_row + again * width, luma_row, width);
        for (std::size_t again = 1; again < chroma_per_pixel; ++again) {
            std::memcpy(u_row + again * chroma_width, u_row, chroma_width);
            std::memcpy(v_row + again * chroma_width, v_row, chroma_width);
        }
    }
    return true;
}

}  // namespace web
