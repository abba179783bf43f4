#include "window/presentation/renderer_choice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace window {

namespace {

// As the drivers name themselves, lower case: Mesa's llvmpipe, softpipe and swrast ("Software
// Rasterizer"), OpenSWR, Vulkan's lavapipe under zink, WSL's and Windows' software adapters
// (WARP, GDI), Apple's.
constexpr std::string_view software_rasterisers[] = {
    "llvmpipe",
    "softpipe",
    "software rasterizer",
    "swrast",
    "swr (",
    "lavapipe",
    "basic render driver",
    "gdi generic",
    "apple software renderer",
};

std::string lower_case(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

bool draws_with_opengl(std::string_view renderer_name) { return renderer_name.starts_with("opengl"); }

bool is_software_rasteriser(std::string_view gl_renderer) {
    const std::string lower = lower_case(gl_renderer);
    return std::any_of(std::begin(software_rasterisers), std::end(software_rasterisers),
                       [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

bool has_graphics_device() {
#if defined(__linux__)
    std::error_code error;
    const auto exists = [&](const char* path) { return std::filesystem::exists(path, error); };
    return (exists("/dev/dri") && !std::filesystem::is_empty("/dev/dri", error)) ||
           exists("/dev/nvidiactl") || exists("/dev/dxg");
#else
    return true;
#endif
}

bool try_renderer(Renderer choice, bool graphics_device) {
    return choice == Renderer::gpu || (choice == Renderer::automatic && graphics_device);
}

bool use_renderer(Renderer choice, const RendererFacts& facts) {
    switch (choice) {
        case Renderer::cpu:
            return false;
        case Renderer::gpu:
            return true;
        case Renderer::automatic:
            break;
    }
    if (!facts.accelerated) return false;
    // An OpenGL driver that does not say what it is is not taken for a graphics card.
    if (draws_with_opengl(facts.name))
        return !facts.gl_renderer.empty() && !is_software_rasteriser(facts.gl_renderer);
    return true;
}

}  // namespace window
