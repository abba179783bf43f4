// Whether the picture is scaled by SDL's renderer or on the processor. A graphics card does it
// for next to nothing; a software rasteriser (Mesa's llvmpipe under Xvfb or in a virtual
// machine) does the same work as the processor's path, and more of it, since it redraws the
// whole screen at every present where the processor's path redraws what changed.
#pragma once

#include <string>
#include <string_view>

#include "window/program/options.h"

namespace window {

// What a renderer SDL made says about itself.
struct RendererFacts {
    std::string name;  // SDL's: "opengl", "opengles2", "direct3d11", "metal"...
    bool accelerated = false;
    std::string gl_renderer;  // OpenGL's GL_RENDERER where the renderer draws with OpenGL, else empty
};

// The renderer's names that draw with OpenGL, whose driver says what it is.
bool draws_with_opengl(std::string_view renderer_name);

// GL_RENDERER strings of drivers that draw on the processor.
bool is_software_rasteriser(std::string_view gl_renderer);

// Whether the machine has a device a graphics card draws through: on Linux a DRM node
// (/dev/dri), NVIDIA's or WSL's; elsewhere it is taken to have one.
bool has_graphics_device();

// Whether a renderer is worth making, to be judged by use_renderer: automatic asks for one only
// where there is a graphics device at all, since making one to learn that it draws in software
// costs the start a tenth of a second and tens of megabytes that stay.
bool try_renderer(Renderer choice, bool graphics_device);

// Whether the picture goes through that renderer when the player chose `choice`: gpu takes any
// renderer SDL made, automatic only one on a real graphics card, cpu none.
bool use_renderer(Renderer choice, const RendererFacts& facts);

}  // namespace window
