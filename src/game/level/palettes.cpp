/*
 * Looks up the current room in one of two constant tables and tints the three background layers
 * with the colours found. Level rooms also set the solid colour and fall back to a default row
 * when unlisted; front-end rooms report failure instead and change nothing. Table colours are
 * written as 0xRRGGBB and pass through hexColor on their way to the runtime.
 */
#include "game/level/palettes.hpp"

#include "game/core/game.hpp"
#include "game/level/room_order.hpp"

namespace orb {

namespace {

struct LevelPalette {
    int room;
    Palette layers;
    std::uint32_t solid;
};

// Rows are found by room, not by position, so their order is free; if a room stood twice, the
// first row would win.
constexpr LevelPalette kLevelPalettes[] = {
    {level1, {0x5AD784, 0x9B8858, 0x460F1D}, 0xA6DE66},
    {level2, {0xFFF2E7, 0xAF6D94, 0x872D62}, 0xAA6C39},
    {level3, {0x451E5A, 0xF7F7C4, 0x451E5A}, 0x878729},
    {level4, {0x813E0A, 0xC6CCCB, 0x813E0A}, 0x2F7864},
    {level5, {0x045151, 0x0E6969, 0x3C003E}, 0xAFA218},
    {level6, {0x502C73, 0xFFFAAA, 0x502C73}, 0xAAA439},
    {level7, {0x2B2836, 0x328E69, 0x241D1F}, 0x33BC88},
    {level8, {0x863D00, 0x6AC2C2, 0x2B1400}, 0x097474},
    {level9, {0x47ABC6, 0xFDD99F, 0x210538}, 0xFA5664},
    {level10, {0x590818, 0x598398, 0x590818}, 0xA5A737},
    {level11, {0x296F62, 0xEADC7C, 0x206457}, 0x763981},
    {levelFinale, {0x01090E, 0x708FA3, 0x032236}, 0x708FA3},
    {secretLevel2, {0x08020A, 0x0F0F03, 0x030204}, 0x08020A},
    {secretLevel3, {0x1A0000, 0x890505, 0x1A0000}, 0x49AE8A},
    {secretLevel4, {0x033045, 0xD2F7A6, 0x000609}, 0x178247},
    {secretLevel5, {0x0F3C97, 0x0F3C97, 0x0F3C97}, 0xFFEF01},
    {testRoom, {0xFFFBF7, 0x813E0A, 0x4C2100}, 0x07553F},
};
// This room must keep its row in the table above, because levelPaletteFor relies on finding it.
constexpr int kFallbackPalette = level5;  // every level room not listed looks like level5

struct FrontEndPalette {
    int room;
    Palette layers;
};

constexpr FrontEndPalette kFrontEndPalettes[] = {
    {room_mainMenu, {0xFFFFFF, 0xCFA9D9, 0x290F3E}},
    {room_gameSelect, {0x5AD784, 0x9B8858, 0x460F1D}},
    {room_showControls, {0xA4F200, 0x4C003B, 0x020C1D}},
    {room_levelSelect, {0xBCF086, 0x953255, 0x2B0512}},
    {room_shipSelect, {0xFFF18E, 0x6E6318, 0x100722}},
    {room_pointerSelect, {0x72B4C7, 0x427E8F, 0x265B6A}},
    {room_options, {0xFFC28E, 0x236467, 0x031D1E}},
    {room_achievements, {0x41A3D3, 0x0679B1, 0x011018}},
    {room_loadSave, {0x38769F, 0x2C4F65, 0x3D1C28}},
    {room_credits, {0x746BB8, 0x130E35, 0xFFE584}},
    {room_soloRunResults, {0xFFFFD7, 0xDC1B41, 0x2637A2}},
    {room_practiceRunResults, {0xFFB6AA, 0x8F305B, 0x470021}},
    {room_yoloRunResults, {0xABB7C7, 0x1F539B, 0xEC3D1D}},
    {room_speedrunResults, {0xB50020, 0x8720C8, 0x8720C8}},
    {room_campaignRunEnd, {0x8720C8, 0xF51A41, 0x230239}},
    {room_gameOver, {0xFF7600, 0x4B0301, 0x370A08}},
};

void tintLayers(Game& game, const Palette& p) {
    struct T { const char* name; std::uint32_t colour; };
    // A layer the room does not have is skipped and the others are still tinted. As an example of
    // the conversion, 0x5AD784 becomes 0x84D75A.
    for (T t : {T{kLayerHighlight, p.highlight}, T{kLayerMid, p.midLayer}, T{kLayerBackground, p.backgroundLayer}})
        if (BackgroundLayer* l = game.rt.layer(t.name)) l->tint = hexColor(t.colour);
}

// One pass serves both outcomes: an exact match returns at once, while the fallback row is
// remembered on the way. The final dereference is valid only because that row exists.
const LevelPalette& levelPaletteFor(int room) {
    const LevelPalette* fallback = nullptr;
    for (const auto& p : kLevelPalettes) {
        if (p.room == room) return p;
        if (p.room == kFallbackPalette) fallback = &p;
    }
    return *fallback;
}

}  // namespace

void levelColors(Game& game) {
    const LevelPalette& p = levelPaletteFor(game.room());
    game.g.solidColor = hexColor(p.solid);
    tintLayers(game, p.layers);
}

// Leaves solidColor as it was, since these palettes carry no solid colour.
bool frontEndColors(Game& game) {
    for (const auto& p : kFrontEndPalettes) {
        if (p.room != game.room()) continue;
        tintLayers(game, p.layers);
        return true;
    }
    return false;
}

}  // namespace orb
