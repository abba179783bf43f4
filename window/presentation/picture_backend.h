// What puts the game's picture into the window, scaled as scaling.h says and centred between
// black bars: the window's own pixels drawn on the processor (surface_backend.h), or SDL's
// renderer on the graphics card (renderer_backend.h).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/drawing/picture.h"
#include "platform/hosting/run/changed_areas.h"

namespace window {

// The picture's sixteen colours, as the palette has them now, in opaque ARGB8888.
inline std::array<std::uint32_t, 16> argb_colours(const platform::Picture& picture) {
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t entry = 0; entry < colours.size(); ++entry)
        colours[entry] = 0xFF000000u | platform::standard_colours[picture.palette[entry]];
    return colours;
}

class PictureBackend {
public:
    virtual ~PictureBackend() = default;

    // Shows `picture`, of which only `changed` (picture coordinates) differs from what the last
    // call was given, or all of it, bars included, when `everything` (after the window was
    // exposed or resized). Never waits for the display's refresh.
    virtual void draw(const platform::Picture& picture, const std::vector<platform::Area>& changed,
                      bool everything) = 0;
};

}  // namespace window
