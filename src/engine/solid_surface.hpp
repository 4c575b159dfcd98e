#pragma once
// The walls as one surface. Every wall is drawn by its own rule (its image at its own scale
// and angle, in the solid colour); wall images are flat, so stretching them shows nothing.
// Texture and light come afterwards, in room space, over the union of all still walls: a
// quiet grain anchored to the room (it never stretches, and never swims as the view moves)
// and a rim traced on the union's outline, light where it faces up or left and shaded where
// it faces down or right, so pieces that meet show no seam and corners read as one shape.
//
// The union is kept as a picture of the room (one byte a pixel: which of the surface's
// shades a pixel takes), made from the walls' own drawings when they change, so a frame only
// looks the shades up. Only pixels still showing a bare wall are shaded: whatever was drawn
// over a wall keeps its own colour. Moving pieces with flat images get the same rim,
// worked out where they stand each time they are drawn, and a grain that moves with them.
#include <cstdint>
#include <utility>
#include <vector>

#include "base/image.hpp"
#include "engine/canvas.hpp"

namespace orb {

class ImageStore;

// How the surface looks in one room.
struct SurfaceLook {
    Pixel bare = 0;           // a wall pixel as its flat image draws it on screen
    Pixel rimLight = 0;       // the outline facing up or left
    Pixel rimDark = 0;        // the outline facing down or right
    Pixel softLight = 0;      // the pixel inside the light outline
    Pixel softDark = 0;       // the pixel inside the dark outline
    std::vector<Pixel> grain;  // grainSize x grainSize colours for the inside, room-anchored
    int grainSize = 0;         // a power of two; 0 for no grain (the inside stays bare)
};

class SolidSurface {
public:
    // The side every grain tile has.
    static constexpr int kGrainSize = 32;
    // Shades a pixel of the union takes (the kept picture's bytes).
    enum Shade : std::uint8_t { none = 0, inside, rimLight, rimDark, softLight, softDark };

    explicit SolidSurface(const ImageStore& store);

    // The look of the room about to be drawn; `key` says which room and colours it was made
    // for, so it is made once per room.
    void setLook(SurfaceLook look, std::uint64_t key);
    bool hasLook(std::uint64_t key) const { return lookKey_ == key && haveLook_; }
    const SurfaceLook& look() const { return look_; }

    // A still wall: drawn now, shaded by finish() once every still wall of the frame is drawn.
    void drawStill(Canvas& screen, const Image& img, int frame, const SpriteDraw& d);
    // A moving piece: drawn and, when its image is flat, given its rim and grain at once.
    void drawMoving(Canvas& screen, const Image& img, int frame, const SpriteDraw& d);
    // The grain and rim over the still walls of this frame; the next frame starts afresh.
    void finish(Canvas& screen);

    // The colour a flat grey image pixel takes under a tint, as the canvas draws it.
    static Pixel tintedGrey(unsigned grey, std::uint32_t tint);
    // The shade of each pixel of a mask (non-zero where solid) of w x h; beyond its edges
    // counts as empty, but for the sides named in solidEdges (1 left, 2 top, 4 right, 8 bottom).
    static void shadeMask(const std::vector<std::uint8_t>& solid, int w, int h, unsigned solidEdges,
                          std::vector<std::uint8_t>& shades);

private:
    struct StillWall {
        const Image* image;
        int frame;
        SpriteDraw draw;
    };
    void rebuild();
    bool flat(const Image& img, int frame);
    Pixel colourOf(std::uint8_t shade, int rx, int ry) const;
    void keepRuns(const std::vector<std::uint8_t>& shades);
    void shadeRun(Pixel* dst, int b, int e, Pixel colour) const;
    void grainRun(Pixel* dst, int b, int e, const Pixel* grainRow, int gm, int ox) const;

    const ImageStore& store_;
    Canvas scratch_;  // the walls drawn alone, white over black, to find their pixels
    SurfaceLook look_;
    std::vector<Pixel> grainRows_;  // each grain row twice over
    std::uint64_t lookKey_ = 0;
    bool haveLook_ = false;

    std::vector<StillWall> walls_;   // the still walls drawn this frame
    std::uint64_t wallsKey_ = 0;     // what they were, as one number
    std::uint64_t keptKey_ = 1;      // the walls the kept picture was made from
    // Shades of the union over the walls' box in the room, as runs of one shade by row:
    // those of kept row y are runs_[rowRuns_[y]] .. runs_[rowRuns_[y + 1]].
    struct ShadeRun {
        int begin, end;  // kept columns, end exclusive
        std::uint8_t shade;
    };
    std::vector<ShadeRun> runs_;
    std::vector<int> rowRuns_;
    int keptX_ = 0, keptY_ = 0, keptW_ = 0, keptH_ = 0;

    std::vector<std::pair<const Image*, std::uint64_t>> flatChecked_;  // image, revision * 2 + flat
    std::vector<std::uint8_t> pieceSolid_, pieceShades_;  // scratch for a moving piece
};

}  // namespace orb
