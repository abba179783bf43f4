// The picture as the player sees it, as a PNG file: for the simulator's shots and the
// window's screenshots; and any RGBA image, for the program's icons.
#pragma once

#include <cstdint>
#include <span>

#include "platform/drawing/picture.h"
#include "platform/hosting/files/output.h"

namespace platform {

// The picture through its palette, 640x480 RGBA, as the whole of `out`.
void write_png(Output& out, const Picture& picture);

// `rgba`, `width` by `height` pixels of four bytes, alpha not premultiplied, as the whole of `out`.
void write_png(Output& out, int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace platform
