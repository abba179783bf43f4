/*
 * Draws the picture through an SDL renderer in two scaling steps. make() builds the renderer and
 * the streaming texture picture_, then records what the driver says of itself for the caller to
 * judge. Each draw() turns changed palette pixels into ARGB in picture_, copies that texture into
 * enlarged_, and copies enlarged_ into the window. Both textures last from one draw to the next,
 * so only changed areas need uploading.
 */
#include "window/presentation/renderer_backend.h"

#include <SDL.h>
#include <SDL_opengl.h>

namespace window {

namespace {

using platform::screen_height;
using platform::screen_width;

// What the OpenGL driver under the renderer calls itself; empty where it is not OpenGL's.
std::string gl_renderer_of(const std::string& renderer_name) {
    // OpenGL can be asked for its strings only while a context is current, so without one the
    // answer is empty.
    if (!draws_with_opengl(renderer_name) || !SDL_GL_GetCurrentContext()) return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    // Looked up at run time, so nothing here has to be linked against an OpenGL library.
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = get_string ? get_string(GL_RENDERER) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

std::unique_ptr<RendererBackend> RendererBackend::make(SDL_Window* window, Fit fit, std::string& why) {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        why = SDL_GetError();
        return nullptr;
    }
    // The game's frames keep their own time; a present that waited for the display's refresh
    // would lengthen them. (SDL_RENDER_VSYNC in the environment may have asked for it.)
    SDL_RenderSetVSync(renderer, 0);
    SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                             screen_width, screen_height);
    if (!picture) {
        why = SDL_GetError();
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
    // The constructor is private, out of reach of std::make_unique. From here on the backend owns
    // renderer and texture; the failure paths above had to release them by hand.
    auto backend = std::unique_ptr<RendererBackend>(new RendererBackend(renderer, picture, fit));
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    backend->facts_.name = info.name ? info.name : "";
    backend->facts_.accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    backend->facts_.gl_renderer = gl_renderer_of(backend->facts_.name);
    return backend;
}

RendererBackend::RendererBackend(SDL_Renderer* renderer, SDL_Texture* picture, Fit fit)
    : renderer_(renderer), picture_(picture), fit_(fit) {}

RendererBackend::~RendererBackend() {
    // Textures belong to their renderer and go before it. enlarged_ is still null if no draw got
    // as far as making it.
    if (enlarged_) SDL_DestroyTexture(enlarged_);
    SDL_DestroyTexture(picture_);
    SDL_DestroyRenderer(renderer_);
}

void RendererBackend::draw(const platform::Picture& picture, const std::vector<platform::Area>& changed,
                           bool everything) {
    const std::array<std::uint32_t, 16> colours = argb_colours(picture);
    // picture_ holds finished colours, not palette entries, so after a palette change `changed`
    // must cover the pixels that use the changed entries. Uploading comes before the early returns
    // below, so a draw that gives up still leaves picture_ current for the next one.
    if (everything)
        upload(picture, platform::whole_picture, colours);
    else
        for (const platform::Area& area : changed) upload(picture, area, colours);

    SDL_Point output{0, 0};
    if (SDL_GetRendererOutputSize(renderer_, &output.x, &output.y) != 0) return;
    const SDL_Rect target = picture_rect(output.x, output.y, fit_);
    // The factor is found for each axis from the final size: a target of 1024 by 768 gives 2 and
    // 2, so enlarged_ is 1280 by 960 and the last copy only shrinks.
    if (!enlarged_to({screen_width * enlargement_factor(screen_width, target.w),
                      screen_height * enlargement_factor(screen_height, target.h)}))
        return;
    // A presented frame leaves the window's buffer undefined: each present draws all of it.
    SDL_SetRenderTarget(renderer_, enlarged_);
    SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, enlarged_, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

void RendererBackend::upload(const platform::Picture& picture, const platform::Area& area,
                             const std::array<std::uint32_t, 16>& colours) {
    // Checked before the casts below, which would turn a negative side into a huge size.
    if (area.width <= 0 || area.height <= 0) return;
    uploaded_.resize(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
    std::uint32_t* to = uploaded_.data();
    for (int y = area.y; y < area.y + area.height; ++y) {
        // The area must lie inside the picture and each pixel must be below 16, as neither index
        // is checked here.
        const std::uint8_t* from = picture.row(y).data() + area.x;
        for (int x = 0; x < area.width; ++x) *to++ = colours[from[x]];
    }
    const SDL_Rect rect{area.x, area.y, area.width, area.height};
    // The rows are packed without gaps, so the pitch is the area's width times 4 bytes: 40 for an
    // area 10 pixels wide.
    SDL_UpdateTexture(picture_, &rect, uploaded_.data(), area.width * 4);
}

bool RendererBackend::enlarged_to(SDL_Point size) {
    if (enlarged_ && size.x == enlarged_size_.x && size.y == enlarged_size_.y) return true;
    if (enlarged_) SDL_DestroyTexture(enlarged_);
    enlarged_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    // After a failure the size goes back to zero and enlarged_ is null, so the next draw tries
    // again.
    enlarged_size_ = enlarged_ ? size : SDL_Point{0, 0};
    if (!enlarged_) return false;
    SDL_SetTextureBlendMode(enlarged_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
    return true;
}

}  // namespace window
