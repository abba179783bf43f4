// The picture scaled by SDL's renderer: uploaded where it changed into a texture of its own
// size, enlarged by a whole factor with nearest-neighbour into a texture of the enlarged size,
// then scaled smoothly to its place between the black bars. On a graphics card that costs the
// processor almost nothing, however large the screen.
#pragma once

#include <SDL_render.h>
#include <SDL_video.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "window/presentation/picture_backend.h"
#include "window/presentation/renderer_choice.h"
#include "window/presentation/scaling.h"

namespace window {

class RendererBackend final : public PictureBackend {
public:
    // A renderer of SDL's for `window` on the graphics card (or what stands in for one), which
    // never waits for the display's refresh; null where SDL makes none, with `why` saying why.
    static std::unique_ptr<RendererBackend> make(SDL_Window* window, Fit fit, std::string& why);
    RendererBackend(const RendererBackend&) = delete;
    RendererBackend& operator=(const RendererBackend&) = delete;
    ~RendererBackend() override;

    const RendererFacts& facts() const { return facts_; }

    void draw(const platform::Picture& picture, const std::vector<platform::Area>& changed,
              bool everything) override;

private:
    RendererBackend(SDL_Renderer* renderer, SDL_Texture* picture, Fit fit);
    // Uploads `area` of `picture` into picture_.
    void upload(const platform::Picture& picture, const platform::Area& area,
                const std::array<std::uint32_t, 16>& colours);
    // enlarged_ made `size` large, unless it is already.
    bool enlarged_to(SDL_Point size);

    SDL_Renderer* renderer_;
    SDL_Texture* picture_;
    SDL_Texture* enlarged_ = nullptr;
    SDL_Point enlarged_size_{0, 0};
    Fit fit_;
    RendererFacts facts_;
    std::vector<std::uint32_t> uploaded_;  // an area's pixels on their way to the texture
};

}  // namespace window
