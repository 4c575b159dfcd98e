/*
 * Brings the room table's palettes to the screen in two ways: painted into backdrop images for the
 * rooms that are flown in, and set as tints on the background layers of the current room.
 */
#include "game/core/palettes.hpp"

#include "art/images.hpp"
#include "game/core/game.hpp"
#include "game/core/layers.hpp"
#include "game/core/rooms.hpp"

namespace orb {

namespace {

void tintLayers(Game& game, const Palette& p) {
    struct T { const char* name; std::uint32_t colour; };
    // A layer the runtime does not find is passed over, and the others are still tinted.
    for (T t : {T{kLayerHighlight, p.highlight}, T{kLayerMid, p.midLayer}, T{kLayerBackground, p.backgroundLayer}})
        if (BackgroundLayer* l = game.rt.layer(t.name)) l->tint = hexColor(t.colour);
}

}  // namespace

void addLevelBackdrops(ImageStore& store, std::span<const RoomRow> rooms) {
    for (const RoomRow& row : rooms) {
        if (!fliesIn(row.kind)) continue;
        const Palette& p = row.palette;
        art::addLevelBackdrop(store, row.name, backdropRecipe(row), {p.highlight, p.midLayer, p.backgroundLayer, p.solid});
    }
}

void levelColors(Game& game) {
    const Palette& p = roomRow(game, game.room()).palette;
    game.g.solidColor = hexColor(p.solid);
    tintLayers(game, p);
}

bool frontEndColors(Game& game) {
    const Palette& p = roomRow(game, game.room()).palette;
    // Without a tinted palette the layers keep the tints they have.
    if (!p.tinted) return false;
    tintLayers(game, p);
    return true;
}

}  // namespace orb
