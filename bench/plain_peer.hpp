#pragma once
// A plain peer of a drawn flying frame, written the simple way a small game would be: the
// backdrop copied from a kept picture, 40 sprites of 16x16 blended pixel by pixel, and 90
// glyphs of the 6-pixel font. The frame benchmark times one of these after every game frame,
// so each room's figure has a same-run yardstick that a busy machine slows alike.
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/font_6px.hpp"
#include "base/screen.hpp"

namespace orb::bench {

class PlainPeer {
public:
    static constexpr int kSprites = 40, kSpriteSize = 16, kGlyphs = 90;

    PlainPeer()
        : screen_(std::size_t(kScreenWidth) * kScreenHeight), backdrop_(screen_.size()),
          sprite_(std::size_t(kSpriteSize) * kSpriteSize) {
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                backdrop_[std::size_t(y) * kScreenWidth + std::size_t(x)] =
                    0xFF000000u | std::uint32_t((x * 3) & 0xFF) << 16 | std::uint32_t((y * 5) & 0xFF) << 8 | 0x40u;
        // A soft disc: opaque in the middle, fading at the rim, clear in the corners.
        for (int y = 0; y < kSpriteSize; ++y)
            for (int x = 0; x < kSpriteSize; ++x) {
                const int dx = 2 * x - kSpriteSize + 1, dy = 2 * y - kSpriteSize + 1, d2 = dx * dx + dy * dy;
                const int a = d2 < 120 ? 255 : d2 < 225 ? 255 - (d2 - 120) * 2 : 0;
                sprite_[std::size_t(y) * kSpriteSize + std::size_t(x)] = std::uint32_t(a) << 24 | 0x00E0C0A0u;
            }
    }

    void frame() {
        ++frame_;
        std::memcpy(screen_.data(), backdrop_.data(), screen_.size() * sizeof(std::uint32_t));
        for (int i = 0; i < kSprites; ++i) {
            const int x = (i * 37 + frame_ * (1 + i % 3)) % (kScreenWidth - kSpriteSize);
            const int y = (i * 53 + frame_ * (1 + i % 2)) % (kScreenHeight - kSpriteSize);
            drawSprite(x, y);
        }
        const char* text = "REMAINING: 12 LIVES: 3 TIME: 00:41.25 | 2475 ";
        for (int i = 0; i < kGlyphs; ++i) drawGlyph(4 + (i % 45) * 6, 4 + (i / 45) * 10, text[i % 45]);
    }
    const std::vector<std::uint32_t>& screen() const { return screen_; }

private:
    void drawSprite(int x0, int y0) {
        for (int y = 0; y < kSpriteSize; ++y)
            for (int x = 0; x < kSpriteSize; ++x) {
                const std::uint32_t s = sprite_[std::size_t(y) * kSpriteSize + std::size_t(x)], a = s >> 24;
                if (a == 0) continue;
                std::uint32_t& d = screen_[std::size_t(y0 + y) * kScreenWidth + std::size_t(x0 + x)];
                auto mix = [a](std::uint32_t sc, std::uint32_t dc) { return (sc * a + dc * (255 - a) + 127) / 255; };
                const std::uint32_t r = mix(s & 0xFF, d & 0xFF), g = mix((s >> 8) & 0xFF, (d >> 8) & 0xFF),
                                    b = mix((s >> 16) & 0xFF, (d >> 16) & 0xFF);
                d = 0xFF000000u | b << 16 | g << 8 | r;
            }
    }
    void drawGlyph(int x0, int y0, char ch) {
        const Glyph& g = font6pxGlyph(ch);
        for (int row = 0; row < kFontCellHeight; ++row)
            for (int col = 0; col < g.width; ++col)
                if ((g.rows[row] >> (g.width - 1 - col)) & 1)
                    screen_[std::size_t(y0 + row) * kScreenWidth + std::size_t(x0 + col)] = 0xFFFFFFFFu;
    }

    std::vector<std::uint32_t> screen_, backdrop_, sprite_;
    int frame_ = 0;
};

}  // namespace orb::bench
