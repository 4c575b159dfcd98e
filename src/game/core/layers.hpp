#pragma once
// The three background layers every room has, named as room files and dumps name them.
#include <string>

namespace orb {

constexpr const char* kLayerHighlight = "highlight";
constexpr const char* kLayerMid = "midLayer";
constexpr const char* kLayerBackground = "backgroundLayer";
// The order the runtime draws them in.
constexpr const char* kLayersBackToFront[] = {kLayerBackground, kLayerMid, kLayerHighlight};

inline bool isLayerName(const std::string& name) {
    for (const char* l : kLayersBackToFront)
        if (name == l) return true;
    return false;
}

}  // namespace orb
