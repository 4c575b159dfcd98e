/*
 * Holds the constant table from which the rest of the game reads a room's name, kind, music,
 * colours, wrap rule and pausing. Two small builders, one for rooms with a ship and one for
 * screens, fill in the usual values, so a row spells out only what differs. The compiler checks
 * that each row stands at the index equal to its id, which lets lookups index the table directly
 * instead of searching it. Nothing here changes at run time, so a returned row reference stays
 * valid.
 */
#include "game/core/rooms.hpp"

#include <array>
#include <string>

#include "base/fatal.hpp"

#include "base/sounds.hpp"

namespace orb {

namespace {

// Sets `tinted`, which a default Palette leaves false: a row given {} keeps its layers untouched,
// even though its colours are zero. `solid` may be left out by screens, as no ship flies there.
constexpr Palette tint(std::uint32_t highlight, std::uint32_t mid, std::uint32_t background, std::uint32_t solid = 0) {
    return {highlight, mid, background, solid, true};
}

// Level rooms without colours of their own look like level5.
constexpr Palette kLevel5Colours = tint(0x045151, 0x0E6969, 0x3C003E, 0xAFA218);

// Takes `pausable` before `wrap`, the reverse of their order in RoomRow, so a row that needs a
// wrap rule must state pausing too: secretLevel1 passes true only to reach allEdges.
constexpr RoomRow level(RoomId id, const char* name, RoomMusic music, Palette palette, RoomKind kind = RoomKind::level,
                        bool pausable = true, WrapRule wrap = WrapRule::none) {
    return {id, name, kind, music, palette, wrap, pausable};
}
// Palette comes before music here, unlike in level(). The default music is track 0, which keeps
// the playing track, and a screen can neither wrap nor be paused.
constexpr RoomRow screen(RoomId id, const char* name, Palette palette = {}, RoomKind kind = RoomKind::frontEnd,
                         RoomMusic music = {}) {
    return {id, name, kind, music, palette, WrapRule::none, false};
}

// Music of the level rooms. The rooms a room file may choose for take the track of the
// level before them, or one that fits: level4 keeps level3's, level6 level5's, and so on;
// the finale and the secret levels reached from the level select get their own choice.
constexpr RoomMusic fixed(int t) { return {t, false}; }
constexpr RoomMusic open(int t) { return {t, true}; }

constexpr std::array<RoomRow, kRoomCount> kRooms = {{
    screen(room_startup, "room_startup", {}, RoomKind::startup),
    screen(room_showControls, "room_showControls", tint(0xA4F200, 0x4C003B, 0x020C1D)),
    level(level1, "level1", fixed(track::level1), tint(0x5AD784, 0x9B8858, 0x460F1D, 0xA6DE66)),
    level(level2, "level2", fixed(track::level1), tint(0xFFF2E7, 0xAF6D94, 0x872D62, 0xAA6C39)),
    level(level3, "level3", fixed(track::level3), tint(0x451E5A, 0xF7F7C4, 0x451E5A, 0x878729)),
    level(level4, "level4", open(track::level3), tint(0x813E0A, 0xC6CCCB, 0x813E0A, 0x2F7864)),
    level(level5, "level5", fixed(track::level5), kLevel5Colours),
    level(level6, "level6", open(track::level5), tint(0x502C73, 0xFFFAAA, 0x502C73, 0xAAA439)),
    level(level7, "level7", fixed(track::level7), tint(0x2B2836, 0x328E69, 0x241D1F, 0x33BC88)),
    level(level8, "level8", open(track::level7), tint(0x863D00, 0x6AC2C2, 0x2B1400, 0x097474)),
    level(level9, "level9", fixed(track::level9), tint(0x47ABC6, 0xFDD99F, 0x210538, 0xFA5664)),
    level(level10, "level10", open(track::level9), tint(0x590818, 0x598398, 0x590818, 0xA5A737)),
    level(level11, "level11", fixed(track::level11), tint(0x296F62, 0xEADC7C, 0x206457, 0x763981)),
    level(levelFinale, "levelFinale", open(track::level11), tint(0x01090E, 0x708FA3, 0x032236, 0x708FA3),
          RoomKind::finale, false, WrapRule::sidesAndSink),
    level(secretLevel1, "secretLevel1", open(track::level5), kLevel5Colours, RoomKind::secretLevel, true,
          WrapRule::allEdges),
    level(secretLevel2, "secretLevel2", open(track::level7), tint(0x08020A, 0x0F0F03, 0x030204, 0x08020A),
          RoomKind::secretLevel),
    level(secretLevel3, "secretLevel3", open(track::level3), tint(0x1A0000, 0x890505, 0x1A0000, 0x49AE8A),
          RoomKind::secretLevel),
    level(secretLevel4, "secretLevel4", fixed(track::secretLevel4), tint(0x033045, 0xD2F7A6, 0x000609, 0x178247),
          RoomKind::secretLevel),
    level(secretLevel5, "secretLevel5", fixed(track::secretLevel5), tint(0x0F3C97, 0x0F3C97, 0x0F3C97, 0xFFEF01),
          RoomKind::secretLevel),
    level(snailLevel, "snailLevel", fixed(track::snailLevel), kLevel5Colours, RoomKind::extra),
    level(level1_blocked, "level1_blocked", fixed(track::keep), kLevel5Colours, RoomKind::blocked, false),
    level(testRoom, "testRoom", open(track::level1), tint(0xFFFBF7, 0x813E0A, 0x4C2100, 0x07553F), RoomKind::test,
          false),
    screen(room_mainMenu, "room_mainMenu", tint(0xFFFFFF, 0xCFA9D9, 0x290F3E), RoomKind::frontEnd, fixed(track::menu)),
    screen(room_showControlsMenu, "room_showControlsMenu"),
    screen(room_gameSelect, "room_gameSelect", tint(0x5AD784, 0x9B8858, 0x460F1D)),
    screen(room_levelSelect, "room_levelSelect", tint(0xBCF086, 0x953255, 0x2B0512)),
    screen(room_shipSelect, "room_shipSelect", tint(0xFFF18E, 0x6E6318, 0x100722)),
    screen(room_pointerSelect, "room_pointerSelect", tint(0x72B4C7, 0x427E8F, 0x265B6A)),
    screen(room_options, "room_options", tint(0xFFC28E, 0x236467, 0x031D1E)),
    screen(room_achievements, "room_achievements", tint(0x41A3D3, 0x0679B1, 0x011018)),
    screen(room_loadSave, "room_loadSave", tint(0x38769F, 0x2C4F65, 0x3D1C28)),
    screen(room_credits, "room_credits", tint(0x746BB8, 0x130E35, 0xFFE584)),
    screen(room_soloRunResults, "room_soloRunResults", tint(0xFFFFD7, 0xDC1B41, 0x2637A2), RoomKind::result),
    screen(room_practiceRunResults, "room_practiceRunResults", tint(0xFFB6AA, 0x8F305B, 0x470021), RoomKind::result),
    screen(room_yoloRunResults, "room_yoloRunResults", tint(0xABB7C7, 0x1F539B, 0xEC3D1D), RoomKind::result),
    screen(room_speedrunResults, "room_speedrunResults", tint(0xB50020, 0x8720C8, 0x8720C8), RoomKind::result),
    screen(room_campaignRunEnd, "room_campaignRunEnd", tint(0x8720C8, 0xF51A41, 0x230239), RoomKind::result),
    screen(room_gameOver, "room_gameOver", tint(0xFF7600, 0x4B0301, 0x370A08), RoomKind::result),
}};

// A forgotten row is caught as well as a swapped one: std::array fills the missing end with zeroed
// rows, whose id is 0. With 37 rows for 38 ids, the row at index 37 has id 0 and the check fails.
constexpr bool rowsInOrder() {
    for (int i = 0; i < kRoomCount; ++i)
        if (kRooms[std::size_t(i)].id != i) return false;
    return true;
}
static_assert(rowsInOrder(), "every room's row stands at its index");

}  // namespace

// For callers that must have a real room. The range is tested first because the array's own
// indexing checks nothing.
const RoomRow& roomRow(int r) {
    if (r < 0 || r >= kRoomCount) internalError("no room has the index " + std::to_string(r));
    return kRooms[std::size_t(r)];
}

// Unlike roomRow, an index outside the table, such as -1 or kRoomCount, just answers false here.
// The range tests must stay to the left, since && stops there before the table is read.
bool isLevelRoom(int r) { return r >= 0 && r < kRoomCount && fliesIn(kRooms[std::size_t(r)].kind); }
bool isPausableRoom(int r) { return r >= 0 && r < kRoomCount && kRooms[std::size_t(r)].pausable; }

}  // namespace orb
