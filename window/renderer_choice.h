// Whether the picture is scaled by SDL's renderer or on the processor. A graphics card does it
// for next to nothing; a software rasteriser (Mesa's llvmpipe under Xvfb or in a virtual
// machine) does the same work as the processor's path, and more of it, since it redraws the
// whole screen at every present where the processor's path redraws what changed.
#pragma once

#include <string>
#include <string_view>

#include "window/options.h"

namespace window {

// What a renderer SDL made says about itself.
struct RendererFacts {
    std::string name;         // SDL's: "opengl", "opengles2", "direct3d11", "metal"...
    bool accelerated = false;
    std::string gl_renderer;  // OpenGL's GL_RENDERER where the renderer draws with OpenGL, else empty
};

// The renderer's names that draw with OpenGL, whose driver says what it is.
bool draws_with_opengl(std::string_view renderer_name);

// GL_RENDERER strings of drivers that draw on the processor.
bool is_software_rasteriser(std::string_view gl_renderer);

// Whether the picture goes through that renderer when the player chose `choice`: gpu takes any
// renderer SDL made, automatic only one on a real graphics card, cpu none.
bool use_renderer(Renderer choice, const RendererFacts& facts);

}  // namespace window
