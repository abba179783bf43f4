// The picture drawn on the processor straight into the window's own pixels, only where it
// changed, so that it costs little even where no graphics card helps. On X11 those pixels go to
// the server in shared memory, again only the changed areas.
#pragma once

#include <SDL_rect.h>
#include <SDL_video.h>

#include <cstdint>
#include <vector>

#include "window/presentation/picture_backend.h"
#include "window/presentation/scaling.h"

namespace window {

class SurfaceBackend final : public PictureBackend {
public:
    SurfaceBackend(SDL_Window* window, Fit fit) : window_(window), fit_(fit) {}

    void draw(const platform::Picture& picture, const std::vector<platform::Area>& changed,
              bool everything) override;

private:
    // The part of the window that `area` of the picture, placed at `target`, shows in.
    static SDL_Rect output_of(const platform::Area& area, const SDL_Rect& target);
    // Fills scaled_row_ with the output row `row` of `picture` from output column `first_column` on.
    void scale_row(const platform::Picture& picture, const Tap& row, int first_column,
                   const std::array<std::uint32_t, 16>& colours);

    SDL_Window* window_;
    Fit fit_;
    SDL_Rect target_{0, 0, 0, 0};  // where the picture is in the window, for these taps
    std::vector<Tap> column_taps_, row_taps_;
    std::vector<std::uint32_t> scaled_row_;
};

}  // namespace window
