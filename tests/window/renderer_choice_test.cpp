#include "window/presentation/renderer_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace window {
namespace {

struct Case {
    const char* machine;
    RendererFacts facts;
    bool automatic;  // whether auto takes the renderer
};

// The GL_RENDERER strings as the drivers report them.
const Case cases[] = {
    {"Intel through Mesa", {"opengl", true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"}, true},
    {"AMD through Mesa",
     {"opengl", true, "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)"},
     true},
    {"NVIDIA's driver", {"opengl", true, "NVIDIA GeForce RTX 3060/PCIe/SSE2"}, true},
    {"a virtual machine passing the host's card on", {"opengl", true, "virgl (AMD Radeon RX 6600)"}, true},
    {"OpenGL ES on a Raspberry Pi", {"opengles2", true, "V3D 4.2"}, true},
    {"Xvfb or a VM: llvmpipe", {"opengl", true, "llvmpipe (LLVM 15.0.6, 256 bits)"}, false},
    {"llvmpipe through OpenGL ES", {"opengles2", true, "llvmpipe (LLVM 15.0.6, 128 bits)"}, false},
    {"softpipe", {"opengl", true, "softpipe"}, false},
    {"Mesa's old swrast", {"opengl", true, "Software Rasterizer"}, false},
    {"zink on lavapipe",
     {"opengl", true, "zink (Vulkan 1.3(lavapipe (LLVM 15.0.6, 256 bits) (CPU)))"},
     false},
    {"WSL without a card", {"opengl", true, "D3D12 (Microsoft Basic Render Driver)"}, false},
    {"Windows' own OpenGL 1.1", {"opengl", true, "GDI Generic"}, false},
    {"an OpenGL driver that does not say", {"opengl", true, ""}, false},
    {"Direct3D, which is no OpenGL", {"direct3d11", true, ""}, true},
    {"Metal", {"metal", true, ""}, true},
    {"a renderer SDL does not call accelerated",
     {"opengl", false, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"},
     false},
};

TEST(RendererChoice, AutoTakesARealGraphicsCardAndNoSoftwareRasteriser) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        EXPECT_EQ(use_renderer(Renderer::automatic, c.facts), c.automatic);
    }
}

const Case& case_named(std::string_view machine) {
    for (const Case& c : cases) {
        if (machine == c.machine) return c;
    }
    throw std::logic_error("no case " + std::string(machine));
}

// The player's gpu and cpu are obeyed whatever the renderer says about itself, and they differ:
// gpu even on llvmpipe (what bench/run measures), cpu even on a real card.
TEST(RendererChoice, GpuAndCpuAreThePlayersWordWhateverTheMachine) {
    const Case& real_card = case_named("Intel through Mesa");
    const Case& rasteriser = case_named("Xvfb or a VM: llvmpipe");
    EXPECT_TRUE(use_renderer(Renderer::gpu, rasteriser.facts));
    EXPECT_FALSE(use_renderer(Renderer::cpu, real_card.facts));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        EXPECT_EQ(use_renderer(Renderer::gpu, c.facts), use_renderer(Renderer::gpu, rasteriser.facts));
        EXPECT_EQ(use_renderer(Renderer::cpu, c.facts), use_renderer(Renderer::cpu, real_card.facts));
    }
}

// Making a renderer costs the start a tenth of a second and tens of megabytes, so one is asked
// for where some machine's renderer would be taken, and never where none would be.
TEST(RendererChoice, ARendererIsAskedForOnlyWhereItCouldBeTaken) {
    for (const Renderer choice : {Renderer::automatic, Renderer::gpu, Renderer::cpu}) {
        SCOPED_TRACE(testing::Message() << "choice " << static_cast<int>(choice));
        const bool some_taken = std::any_of(std::begin(cases), std::end(cases),
                                            [&](const Case& c) { return use_renderer(choice, c.facts); });
        EXPECT_EQ(try_renderer(choice, true), some_taken);
    }
    // Without a graphics device auto could only find a software rasteriser; gpu was asked for.
    EXPECT_FALSE(try_renderer(Renderer::automatic, false));
    EXPECT_TRUE(try_renderer(Renderer::gpu, false));
    EXPECT_FALSE(try_renderer(Renderer::cpu, false));
}

}  // namespace
}  // namespace window
