// The canvas's pixels on the game's side: four bytes R, G, B, A a pixel, the page's ImageData
// over them. Each update converts only where the picture changed since the last, so that a frame
// of play costs the page a few small rectangles instead of the whole 640 by 480.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/drawing/picture.h"
#include "platform/hosting/run/changed_areas.h"

namespace web {

class CanvasPixels {
public:
    CanvasPixels();

    // Brings the pixels up to `picture` and returns the areas that changed, which the page puts
    // on its canvas: all of it the first time, none when nothing changed. Valid until the next
    // update.
    std::span<const platform::Area> update(const platform::Picture& picture);

    const std::uint8_t* data() const { return rgba_.data(); }

private:
    bool filled_ = false;
    platform::Picture converted_;
    std::vector<std::uint8_t> rgba_;
    std::vector<platform::Area> changed_;
};

}  // namespace web
