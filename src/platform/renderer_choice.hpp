#pragma once
// Which of SDL's renderers draws the window. The canvas is a 384x216 picture scaled by a
// whole number; a graphics card does that for free, but an OpenGL driver that rasterizes on
// the processor (Mesa's llvmpipe, softpipe, swrast, as on a machine without a graphics card
// or under a virtual X server) scales in software too, while mapping about 90 MB of its own
// and keeping threads busy. There SDL's own software renderer does the same work cheaper.
#include <array>
#include <cctype>
#include <string_view>

namespace orb {

// Whether an OpenGL driver's GL_RENDERER string names one that draws on the processor.
// Matched without regard to case: drivers differ in how they spell themselves.
inline bool isSoftwareGlRenderer(std::string_view glRenderer) {
    constexpr std::array<std::string_view, 4> kSoftware = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};
    const auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
    for (const std::string_view name : kSoftware) {
        if (glRenderer.size() < name.size()) continue;
        for (std::size_t at = 0; at + name.size() <= glRenderer.size(); ++at) {
            std::size_t i = 0;
            while (i < name.size() && lower(glRenderer[at + i]) == name[i]) ++i;
            if (i == name.size()) return true;
        }
    }
    return false;
}

}  // namespace orb
