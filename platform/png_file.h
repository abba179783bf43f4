// The picture as the player sees it, as a PNG file: for the simulator's shots and the
// window's screenshots.
#pragma once

#include "platform/output.h"
#include "platform/picture.h"

namespace platform {

// The picture through its palette, 640x480 RGBA, as the whole of `out`.
void write_png(Output& out, const Picture& picture);

}  // namespace platform
