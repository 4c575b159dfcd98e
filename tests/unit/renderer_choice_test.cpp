// Which OpenGL drivers count as drawing on the processor, by the names real drivers report.
#include <gtest/gtest.h>

#include "platform/renderer_choice.hpp"

namespace orb {
namespace {

TEST(RendererChoice, SoftwareOpenGlDriversAreKnownByTheirReportedNames) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"zink (LLVMPIPE (LLVM 15.0.6, 256 bits))", true},  // case differs, nested in another
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},  // LLVM, not llvmpipe
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},  // no answer: keep the accelerated renderer
        {"llvm", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isSoftwareGlRenderer(c.glRenderer), c.software) << c.glRenderer;
}

}  // namespace
}  // namespace orb
