/*
 * Paints small software-rendered pictures of rooms into the frames of an image the game already
 * holds, once per set of globals. For each level with a layout, a vertical gradient goes down
 * first, then the placed entities in layout order, then a one-pixel frame. Room coordinates reach
 * preview pixels through one shared `Fit`; shapes are sampled backwards, from preview pixel to
 * image pixel, while small things become fixed-size dots. The work is done on a copy of the image,
 * which is registered again at the end.
 */
#include "game/screens/level_previews.hpp"

#include <algorithm>
#include <cmath>

#include "base/math.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/core/rooms.hpp"
#include "game/modes/run_records.hpp"
#include "game/hazards/hazard_kinds.hpp"
#include "game/level/level_kinds.hpp"
#include "game/ship/ship_kinds.hpp"

namespace orb {

namespace {

// Nine samples per pixel give coverage in steps of 1/9.
constexpr int kSamples = 3;  // per preview pixel and axis: solids get soft edges
constexpr std::uint32_t kPickupColour = 0xFFF07A, kShipColour = 0xFFFFFF, kFrameColour = 0x0C0A18;

Pixel rgbPixel(std::uint32_t rgb) { return makePixel((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Goes from `a` at t = 0 to `b` at t = 1. The channels become doubles before the subtraction,
// since an unsigned difference would wrap when `b` is darker: 200 towards 100 at t = 0.25 gives
// 175.
Pixel mix(Pixel a, Pixel b, double t) {
    auto ch = [t](unsigned x, unsigned y) { return unsigned(std::lround(x + (double(y) - double(x)) * t)); };
    return makePixel(ch(pixelR(a), pixelR(b)), ch(pixelG(a), pixelG(b)), ch(pixelB(a), pixelB(b)));
}

// Room pixels to preview pixels: the whole room, scaled evenly and centred.
struct Fit {
    double scale, ox, oy;
};

// The smaller ratio wins so that neither side overflows. A 640 x 640 room gets scale min(0.1,
// 0.05625) = 0.05625, so it is 36 px wide and starts at ox = 14, oy = 0.
Fit fitRoom(const RoomLayout& l) {
    const double s = std::min(double(kPreviewWidth) / l.width, double(kPreviewHeight) / l.height);
    return {s, (kPreviewWidth - l.width * s) / 2, (kPreviewHeight - l.height * s) / 2};
}

// One placed entity's image shape, filled with `colour` by its coverage of each preview pixel.
void fillShape(ImageFrame& out, const Fit& fit, const PlacedEntity& pe, const Image& img, Pixel colour) {
    // A zero scale would divide by zero in the inverse mapping below.
    if (img.frames.empty() || pe.xscale == 0 || pe.yscale == 0) return;
    const ImageFrame& f = img.frame(int(pe.frame));
    if (f.maskRight <= f.maskLeft) return;
    const double c = dcos(pe.angle), s = dsin(pe.angle);
    // The bounding box of the four turned mask corners limits the pixels to sample. Taking min and
    // max over all corners also covers negative scales, which swap left and right or top and
    // bottom.
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (double u : {(f.maskLeft - img.originX) * pe.xscale, (f.maskRight - img.originX) * pe.xscale})
        for (double v : {(f.maskTop - img.originY) * pe.yscale, (f.maskBottom - img.originY) * pe.yscale}) {
            // Angles turn counterclockwise with y pointing down: at 90 degrees a point 10 px right
            // of the origin lands 10 px above it.
            const double wx = pe.x + u * c + v * s, wy = pe.y - u * s + v * c;
            left = std::min(left, wx), right = std::max(right, wx), top = std::min(top, wy), bottom = std::max(bottom, wy);
        }
    const int x0 = std::max(0, int(std::floor(left * fit.scale + fit.ox)));
    const int x1 = std::min(kPreviewWidth, int(std::ceil(right * fit.scale + fit.ox)));
    const int y0 = std::max(0, int(std::floor(top * fit.scale + fit.oy)));
    const int y1 = std::min(kPreviewHeight, int(std::ceil(bottom * fit.scale + fit.oy)));
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at 1/6, 3/6 and 5/6 of the pixel, taken back to room coordinates
                    // by undoing the offset and then the scale.
                    const double wx = (px + (sx + 0.5) / kSamples - fit.ox) / fit.scale;
                    const double wy = (py + (sy + 0.5) / kSamples - fit.oy) / fit.scale;
                    const double dx = wx - pe.x, dy = wy - pe.y;
                    // The inverse of the corner rotation above, so the two must change together.
                    // Flooring, not truncating, keeps -0.5 in column -1 instead of pulling it into
                    // column 0.
                    const double u = (dx * c - dy * s) / pe.xscale + img.originX;
                    const double v = (dx * s + dy * c) / pe.yscale + img.originY;
                    hits += f.solidAt(int(std::floor(u)), int(std::floor(v))) ? 1 : 0;
                }
            // Blends over what is already there: 3 hits of 9 move the pixel a third of the way to
            // `colour`.
            if (hits > 0) out.at(px, py) = mix(out.at(px, py), colour, double(hits) / (kSamples * kSamples));
        }
}

// A dot keeps its size whatever the room's scale, so small things stay visible in large rooms.
// Size 2 covers the pixel of the point and its neighbours to the left and above; parts beyond the
// edge are dropped.
void dot(ImageFrame& out, const Fit& fit, double x, double y, Pixel colour, int size) {
    const int px = int(std::floor(x * fit.scale + fit.ox)) - size / 2, py = int(std::floor(y * fit.scale + fit.oy)) - size / 2;
    for (int dy = 0; dy < size; ++dy)
        for (int dx = 0; dx < size; ++dx)
            if (out.inside(px + dx, py + dy)) out.at(px + dx, py + dy) = colour;
}

ImageFrame preview(Game& game, const RoomLayout& layout, int room) {
    const Palette& look = roomRow(room).palette;
    const Pixel back = rgbPixel(look.backgroundLayer), mid = rgbPixel(look.midLayer);
    const Pixel solid = mix(rgbPixel(look.solid), rgbPixel(0xFFFFFF), 0.12);
    const Pixel turret = mix(solid, rgbPixel(0xFFFFFF), 0.35);
    ImageFrame out(kPreviewWidth, kPreviewHeight);
    // The share of `mid` grows from 0.12 in the top row to just under 0.30 in the bottom one.
    for (int y = 0; y < kPreviewHeight; ++y)
        for (int x = 0; x < kPreviewWidth; ++x) out.at(x, y) = mix(back, mid, 0.12 + 0.18 * y / kPreviewHeight);
    const Fit fit = fitRoom(layout);
    const KindId collectibleKinds[] = {levelKinds(game).collectible, hazardKinds(game).secretCollectible};
    for (const PlacedEntity& pe : layout.entities) {
        const KindId k = game.kinds.find(pe.kind);
        if (k == kNoKind) continue;
        // The ship and the pickups are matched by exact kind, walls and turrets through `isA`.
        // Kinds that match none of these leave no trace in the preview.
        if (k == shipKinds(game).player) {
            dot(out, fit, pe.x, pe.y, rgbPixel(kShipColour), 2);
            continue;
        }
        if (std::find(std::begin(collectibleKinds), std::end(collectibleKinds), k) != std::end(collectibleKinds)) {
            dot(out, fit, pe.x, pe.y, rgbPixel(kPickupColour), 2);
            continue;
        }
        const bool isWall = game.kinds.isA(k, hazardKinds(game).wall), isTurret = game.kinds.isA(k, hazardKinds(game).turretBarrel);
        if (!isWall && !isTurret) continue;
        // A sprite set on the placement overrides the one of its kind. With no sprite name or no
        // such image the entity is skipped.
        const std::string& sprite = pe.sprite ? *pe.sprite : game.kinds[k].sprite;
        if (const Image* img = sprite.empty() ? nullptr : game.image(sprite))
            fillShape(out, fit, pe, *img, isTurret ? turret : solid);
    }
    // Drawn last, so the frame covers shapes that reach the border.
    for (int x = 0; x < kPreviewWidth; ++x) out.at(x, 0) = out.at(x, kPreviewHeight - 1) = rgbPixel(kFrameColour);
    for (int y = 0; y < kPreviewHeight; ++y) out.at(0, y) = out.at(kPreviewWidth - 1, y) = rgbPixel(kFrameColour);
    return out;
}

}  // namespace

void drawLevelPreviews(Game& game) {
    // The flag is set before the image is looked up, so a missing image is not tried again on
    // later calls.
    if (game.g.levelPreviewsDrawn) return;
    game.g.levelPreviewsDrawn = true;
    const Image* art = game.image(img::kLevelSelectPreviews);
    if (!art) return;
    Image previews = *art;
    // Gives each level a frame to write to: missing ones are added blank, surplus ones dropped,
    // and existing ones keep their art until replaced.
    previews.frames.resize(kRecordLevels, ImageFrame(kPreviewWidth, kPreviewHeight));
    for (int n = 0; n < kRecordLevels; ++n) {
        const int room = recordLevelRoom(n);
        if (const RoomLayout* layout = game.rt.layout(room)) previews.frames[std::size_t(n)] = preview(game, *layout, room);
    }
    game.images.add(std::move(previews));  // same handle: whoever holds the image sees the new frames
}

}  // namespace orb
