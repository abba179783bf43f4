#include "window/renderer_choice.h"

#include <gtest/gtest.h>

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
    {"AMD through Mesa", {"opengl", true, "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)"}, true},
    {"NVIDIA's driver", {"opengl", true, "NVIDIA GeForce RTX 3060/PCIe/SSE2"}, true},
    {"a virtual machine passing the host's card on", {"opengl", true, "virgl (AMD Radeon RX 6600)"}, true},
    {"OpenGL ES on a Raspberry Pi", {"opengles2", true, "V3D 4.2"}, true},
    {"Xvfb or a VM: llvmpipe", {"opengl", true, "llvmpipe (LLVM 15.0.6, 256 bits)"}, false},
    {"llvmpipe through OpenGL ES", {"opengles2", true, "llvmpipe (LLVM 15.0.6, 128 bits)"}, false},
    {"softpipe", {"opengl", true, "softpipe"}, false},
    {"Mesa's old swrast", {"opengl", true, "Software Rasterizer"}, false},
    {"zink on lavapipe", {"opengl", true, "zink (Vulkan 1.3(lavapipe (LLVM 15.0.6, 256 bits) (CPU)))"}, false},
    {"WSL without a card", {"opengl", true, "D3D12 (Microsoft Basic Render Driver)"}, false},
    {"Windows' own OpenGL 1.1", {"opengl", true, "GDI Generic"}, false},
    {"an OpenGL driver that does not say", {"opengl", true, ""}, false},
    {"Direct3D, which is no OpenGL", {"direct3d11", true, ""}, true},
    {"Metal", {"metal", true, ""}, true},
    {"a renderer SDL does not call accelerated", {"opengl", false, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"}, false},
};

TEST(RendererChoice, AutoTakesARealGraphicsCardAndNoSoftwareRasteriser) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        EXPECT_EQ(use_renderer(Renderer::automatic, c.facts), c.automatic);
    }
}

TEST(RendererChoice, GpuTakesAnyRendererAndCpuNone) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        EXPECT_TRUE(use_renderer(Renderer::gpu, c.facts));
        EXPECT_FALSE(use_renderer(Renderer::cpu, c.facts));
    }
}

TEST(RendererChoice, AutoAsksForARendererOnlyWhereThereIsAGraphicsDevice) {
    struct Row {
        Renderer choice;
        bool graphics_device;
        bool asks;
    };
    for (const Row& row : {Row{Renderer::automatic, true, true}, Row{Renderer::automatic, false, false},
                           Row{Renderer::gpu, true, true}, Row{Renderer::gpu, false, true},
                           Row{Renderer::cpu, true, false}, Row{Renderer::cpu, false, false}}) {
        SCOPED_TRACE(testing::Message() << "choice " << static_cast<int>(row.choice) << ", graphics device "
                                        << row.graphics_device);
        EXPECT_EQ(try_renderer(row.choice, row.graphics_device), row.asks);
    }
}

}  // namespace
}  // namespace window
