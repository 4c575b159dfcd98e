#pragma once
// The software canvas: one 384x216 picture that every frame is drawn into.
// Colours given to drawing calls are in the runtime's colour form 0xBBGGRR.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/image.hpp"
#include "base/screen.hpp"

namespace orb {

class ImageStore;

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

struct SpriteDraw {
    double x = 0, y = 0;
    double xscale = 1, yscale = 1, angle = 0;
    std::uint32_t tint = 0xFFFFFF;
    double alpha = 1;
};

// One background layer as the backdrop draws it: its image tiled in both directions from a
// corner at (x, y) on screen, tinted.
struct BackdropLayer {
    const Image* image = nullptr;
    std::uint32_t tint = 0xFFFFFF;
    double x = 0, y = 0;
};

class Canvas {
public:
    Canvas();
    // Headless runs switch pixel work off; every drawing call then returns at once.
    void setRasterize(bool on) { rasterize_ = on; }
    bool rasterize() const { return rasterize_; }

    // Images from this store are drawn through prepared copies (tinted once per image and
    // tint, rows split into opaque and partly transparent runs). Without a store, or with
    // fast paths off, every pixel goes through the one general transformation; both ways
    // give the same pixels.
    void setImageStore(const ImageStore* store) { store_ = store, backdropKept_ = underKept_ = false; }
    void setFastPaths(bool on) { fast_ = on, backdropKept_ = underKept_ = false; }
    // True when drawing the frame at full opacity covers every pixel it spans with an opaque
    // one, so whatever lies under it can be skipped.
    bool opaque(const ImageFrame& f);

    void clear(std::uint32_t colour);
    // Covers the screen with the layers, back to front, over black. A backdrop the same as the
    // last one drawn (images, tints, where their tiles fall) is copied from the picture kept of it.
    void drawBackdrop(const std::vector<BackdropLayer>& backToFront);
    // Room drawing subtracts the view corner; the overlay draws with no offset.
    void setOffset(double ox, double oy) { offX_ = ox; offY_ = oy; }
    double offsetX() const { return offX_; }
    double offsetY() const { return offY_; }

    void drawSprite(const Image& img, int frame, const SpriteDraw& d);
    // True when a frame drawn with its origin at screen point (cx, cy) and these scales cannot
    // reach the screen at any angle.
    static bool offView(const ImageFrame& f, double originX, double originY, double cx, double cy, double xscale,
                        double yscale);
    void drawStretched(const Image& img, int frame, double x, double y, double w, double h, std::uint32_t tint,
                       double alpha);
    void drawFrame(const ImageFrame& f, double x, double y, double alpha);
    void fillRect(double x1, double y1, double x2, double y2, std::uint32_t colour, double alpha);

    // Text state, as the game's drawing routines expect it: current colour, opacity and alignment.
    void setColour(std::uint32_t c) { colour_ = c; }
    std::uint32_t colour() const { return colour_; }
    void setAlpha(double a) { alpha_ = a; }
    double alpha() const { return alpha_; }
    void setHAlign(HAlign h) { halign_ = h; }
    void setVAlign(VAlign v) { valign_ = v; }
    HAlign halign() const { return halign_; }
    // Draws text in font_6px; "#" and newline break lines.
    void drawText(double x, double y, std::string_view text);
    // Text with a one-pixel outline: the outline colour at the eight positions around (x, y),
    // then the fill colour at (x, y), at the present alignment and opacity; leaves the fill
    // colour set. At full opacity the outcome is one picture per text and alignment, kept.
    void drawTextOutlined(double x, double y, std::uint32_t outline, std::uint32_t fill, std::string_view text);
    static int textWidth(std::string_view text);
    // Sees every text drawn (position, colour, text), also with pixel work off, so tests
    // can read what a screen showed.
    using TextWatcher = std::function<void(double x, double y, std::uint32_t colour, std::string_view text)>;
    void watchText(TextWatcher w) { textWatcher_ = std::move(w); }
    static int textHeight(std::string_view text);

    const std::vector<Pixel>& pixels() const { return pixels_; }
    // The picture itself, for passes that shade what has been drawn (the walls' surface).
    Pixel* pixelsForEdit() {
        keepWholeScreen();
        return pixels_.data();
    }
    // From now on, what each drawing covers is kept first, so the picture as it is now can be
    // had back later (the room under the overlays, for the pause) without copying the screen
    // every frame. Drawing the whole screen keeps one copy and ends the keeping.
    void keepPictureFromNow();
    // The picture as it was at the last keepPictureFromNow, into `out` (resized to the screen).
    void keptPicture(std::vector<Pixel>& out) const;
    // Ends the keeping without a copy: the picture kept is given up.
    void stopKeeping() { keeping_ = false, keptWhole_ = false, keptRects_.clear(); }
    // The picture into `out` (resized to the screen), faster than assigning the vector.
    void copyPixelsTo(std::vector<Pixel>& out) const;

    // A run of one image row drawn in one go: copied when opaque, else blended (it may then
    // hold transparent pixels too).
    struct Span {
        int begin, end;  // source columns, end exclusive
        bool opaque;     // every pixel of the span has alpha 255
    };

private:
    // A stored frame tinted once, with its rows as runs of visible pixels.
    struct Prepared {
        std::vector<Pixel> tinted;  // empty for white: the frame's own pixels serve
        const Pixel* pixels = nullptr;
        std::vector<Span> spans;
        std::vector<int> rowFirst;  // spans of row y: rowFirst[y] .. rowFirst[y + 1]
        std::vector<Span> sameRuns;  // runs of one visible pixel value, by row
        std::vector<int> sameFirst;
        std::vector<char> rowOpaque;
        bool opaque = false;
        std::uint64_t lastUse = 0;
    };
    // Where the destination box and the transformation of one sprite drawing are kept.
    struct Placed;

    // What drawing in [x0, x1) x [y0, y1) (clipped to the screen) is about to cover is kept.
    void keepUnder(int x0, int y0, int x1, int y1) {
        if (keeping_) keepUnderSlow(x0, y0, x1, y1);
    }
    void keepUnderSlow(int x0, int y0, int x1, int y1);
    void keepWholeScreen();
    std::pair<int, int> lineCorner(double x, double y, const std::vector<std::string_view>& lines,
                                   std::size_t i) const;
    // An outlined text's picture: runs of one row, relative to where its first line starts.
    struct OutlinedRun {
        int dy, begin, end;
        bool fill;  // else outline
    };
    struct OutlinedText {
        int left = 0, top = 0, right = 0, bottom = 0;  // the runs' bounds
        std::vector<std::pair<int, int>> lineCorners;  // each line's start, relative to the first's
        std::vector<OutlinedRun> runs;
    };
    const OutlinedText& outlinedText(std::string_view text, const std::vector<std::string_view>& lines,
                                     const std::vector<std::pair<int, int>>& corners);
    void blend(int x, int y, Pixel src, std::uint32_t tint, double alpha);
    void blendFixed(int x, int y, Pixel src, std::uint32_t tint, int alpha256);
    static int alphaFixed(double alpha);
    const Prepared* prepared(const ImageFrame& f, std::uint32_t tint);
    void evictPrepared();
    void drawGeneral(const ImageFrame& f, const Placed& p, std::uint32_t tint, double alpha);
    void drawAxisAligned(const ImageFrame& f, const Prepared& prep, const Placed& p, int alpha256);
    void drawTurned(const ImageFrame& f, const Prepared& prep, const Placed& p, int alpha256);

    // What a kept backdrop was drawn from: each layer from the topmost opaque one on (from the
    // first when none is opaque).
    struct BackdropPart {
        std::uint64_t serial;
        std::uint32_t tint;
        double x, y;
        bool operator==(const BackdropPart&) const = default;
    };
    bool backdropKey(const std::vector<BackdropLayer>& layers, std::size_t first, std::vector<BackdropPart>& key) const;
    bool tileLayer(const Image& img, std::uint32_t tint, double startX, double startY);
    static bool drawable(const BackdropLayer& l);
    void drawBackdropLayer(const BackdropLayer& l);

    std::vector<Pixel> pixels_;
    std::vector<BackdropPart> backdropKey_;     // the last backdrop drawn
    std::vector<BackdropPart> backdropKeyNew_;  // scratch: this frame's key
    std::vector<Pixel> backdrop_;
    bool backdropKept_ = false;  // backdrop_ holds the picture of backdropKey_
    int framesSinceBackdropCopy_ = 0;
    // The layers under the front one, as last drawn without it, and what they were drawn from.
    std::vector<Pixel> under_;
    std::vector<BackdropPart> underKey_;
    bool underKept_ = false;
    bool rasterize_ = true;
    bool fast_ = true;
    const ImageStore* store_ = nullptr;
    std::unordered_map<std::uint64_t, std::unique_ptr<Prepared>> prepared_;
    std::size_t preparedPixels_ = 0;  // tinted copies held
    std::uint64_t useClock_ = 0;
    std::vector<int> colIndex_, rowIndex_;  // scratch: source index per destination column, row
    std::vector<int> firstDest_;            // scratch: where each source column starts on screen
    std::vector<Pixel> rowBuffer_;          // scratch: the source pixels of one destination row
    double offX_ = 0, offY_ = 0;
    std::uint32_t colour_ = 0xFFFFFF;
    double alpha_ = 1;
    HAlign halign_ = HAlign::Left;
    VAlign valign_ = VAlign::Top;
    TextWatcher textWatcher_;
    struct KeptRect {
        int x0, y0, x1, y1;
        std::size_t at;  // first pixel in keptPixels_
    };
    bool keeping_ = false;
    bool keptWhole_ = false;          // keptScreen_ holds the screen as the keeping stopped
    std::vector<KeptRect> keptRects_;  // in drawing order
    std::vector<Pixel> keptPixels_;
    std::vector<Pixel> keptScreen_;
    std::unordered_map<std::string, OutlinedText> outlined_;  // by alignment and text
    std::string outlinedKey_;                                 // scratch
};

// The lines of a text: "#" and newline break them.
std::vector<std::string_view> splitLines(std::string_view text);

}  // namespace orb
