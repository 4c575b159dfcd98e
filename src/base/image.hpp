#pragma once
// Images: named, multi-frame RGBA pictures with an origin and a contact mask.
// Pixels are packed 0xAARRGGBB (straight, not premultiplied alpha).
#include <cstdint>
#include <string>
#include <vector>

namespace orb {

using Pixel = std::uint32_t;  // 0xAARRGGBB

constexpr Pixel makePixel(unsigned r, unsigned g, unsigned b, unsigned a = 255) {
    return (Pixel(a & 0xFF) << 24) | (Pixel(r & 0xFF) << 16) | (Pixel(g & 0xFF) << 8) | Pixel(b & 0xFF);
}
constexpr unsigned pixelA(Pixel p) { return (p >> 24) & 0xFF; }
constexpr unsigned pixelR(Pixel p) { return (p >> 16) & 0xFF; }
constexpr unsigned pixelG(Pixel p) { return (p >> 8) & 0xFF; }
constexpr unsigned pixelB(Pixel p) { return p & 0xFF; }

struct ImageFrame {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // row-major, width*height
    // Tight bounds of the contact mask (alpha > 0), filled in when the image is stored;
    // empty (maskRight <= maskLeft) for a frame without any solid pixel.
    int maskLeft = 0, maskTop = 0, maskRight = 0, maskBottom = 0;

    ImageFrame() = default;
    ImageFrame(int w, int h, Pixel fill = 0) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), fill) {}
    Pixel at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    Pixel& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Contact mask: a pixel is solid where its alpha is above 0.
    bool solidAt(int x, int y) const { return inside(x, y) && pixelA(at(x, y)) > 0; }
    void computeMaskBounds();
};

struct Image {
    std::string name;
    double originX = 0;  // offset of the origin from the top-left corner, pixels
    double originY = 0;
    std::vector<ImageFrame> frames;
    // Grows each time the store replaces the image under its handle, so what was worked out
    // from the old frames (an entity's mask box) is known to be stale.
    std::uint64_t revision = 0;

    int width() const { return frames.empty() ? 0 : frames[0].width; }
    int height() const { return frames.empty() ? 0 : frames[0].height; }
    const ImageFrame& frame(int index) const {
        int n = int(frames.size());
        int i = ((index % n) + n) % n;
        return frames[std::size_t(i)];
    }
};

}  // namespace orb
