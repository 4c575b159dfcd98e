#pragma once
// The room table: one row per room of the fixed room order, with every fact of the room.
// A room stored as a number (saved files, lastLevelPlayed, leaderboard names) is its index
// here, so rows are appended, never reordered.
//
// Adding a level room: a name in RoomId (at the end), its row in kRooms below, its layout
// data/rooms/NAME.room, its backdrop recipe (art/images_level_backdrops.cpp) and its stored
// replay data/replays/NAME.input. Counts, orders and lists of levels come from the rows.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/sounds.hpp"
#include "game/core/achievement_ids.hpp"

namespace orb {

enum RoomId : int {
    room_startup = 0,
    room_showControls = 1,
    level1 = 2, level2, level3, level4, level5, level6, level7, level8, level9, level10, level11,
    levelFinale = 13,
    secretLevel1 = 14, secretLevel2, secretLevel3, secretLevel4, secretLevel5,
    snailLevel = 19,
    level1_blocked,
    testRoom,
    room_mainMenu,
    room_showControlsMenu,
    room_gameSelect,
    room_levelSelect,
    room_shipSelect,
    room_pointerSelect,
    room_options,
    room_achievements,
    room_loadSave,
    room_credits,
    room_soloRunResults,
    room_practiceRunResults,
    room_yoloRunResults,
    room_speedrunResults,
    room_campaignRunEnd,
    room_gameOver,
    room_assist,
    room_comfort,
    room_settings,
    room_controlsSetup,
    room_online,
    kRoomCount
};

// What a room is for. The kind decides the room's creation step: the start-up sequence,
// the level set-up (every kind the ship flies in), or the front-end backdrop.
enum class RoomKind {
    startup,
    frontEnd,     // menus and other screens
    result,       // the screens that end a run
    level,        // level1 .. level11: the main levels
    finale,       // levelFinale
    secretLevel,  // secretLevel1 .. secretLevel5
    extra,        // snailLevel, reached from the controls screen
    blocked,      // level1_blocked: the demo build's closed level
    test,         // testRoom: the developers' flying room
};

// Where the ship wraps around the room's edges.
enum class WrapRule {
    none,
    sidesAndSink,  // levelFinale: left and right wrap; falling out of the bottom sinks back up
    allEdges,      // secretLevel1: every edge wraps
};

// Music asked for on creation: a track number, or track::keep (0) for the one that plays.
struct RoomMusic {
    int track = 0;
    bool fileMayChoose = false;  // a room file's `music` line may name another track (or keep)
};

// Colours as the rules write them, 0xRRGGBB: the three layer tints and, for rooms the ship
// flies in, solidColor.
struct Palette {
    std::uint32_t highlight = 0, midLayer = 0, backgroundLayer = 0, solid = 0;
    bool tinted = false;  // false: the room leaves its layers as they are
};

// What the runs, the level select, the records and the boards know of a room the ship flies in.
struct LevelFacts {
    std::optional<RoomId> next{};      // where a full run goes once it is won; none: the run ends
    const char* label = nullptr;       // its level-select cell ("Level 1", "SL1"); none: not offered
    const char* recordKey = nullptr;   // its records' field names in the level select ("level1time")
    std::optional<ach::Id> openedBy{}; // its level-select cell stays closed until this achievement
    std::optional<ach::Id> earns{};    // unlocked whenever it is won, in any mode
    int board = 0;                     // the store's number of its leaderboard page; 0: none
    const char* replay = nullptr;      // its stored winning replay, data/replays/NAME.input
    // The backdrop recipe its three layers are painted from (art/images_level_backdrops.cpp,
    // in its own palette); none: the recipe under its own name.
    const char* backdrop = nullptr;
};

struct RoomRow {
    RoomId id;
    const char* name;
    RoomKind kind;
    RoomMusic music;
    Palette palette;
    WrapRule wrap = WrapRule::none;
    bool pausable = false;         // Enter, Escape or the start button open the pause
    LevelFacts level{};            // rooms the ship flies in
    const char* screen = nullptr;  // front-end and result rooms: the kind of the room's acting entity
};

// Rooms the ship flies in: the level set-up runs on creation.
constexpr bool fliesIn(RoomKind k) {
    return k == RoomKind::level || k == RoomKind::finale || k == RoomKind::secretLevel || k == RoomKind::extra ||
           k == RoomKind::blocked || k == RoomKind::test;
}
// Rooms whose acting entity is a screen named by the row.
constexpr bool showsScreen(RoomKind k) { return k == RoomKind::frontEnd || k == RoomKind::result; }

namespace room_rows {

constexpr Palette tint(std::uint32_t highlight, std::uint32_t mid, std::uint32_t background, std::uint32_t solid = 0) {
    return {highlight, mid, background, solid, true};
}

// Level rooms without colours of their own look like level5.
constexpr Palette kLevel5Colours = tint(0x045151, 0x0E6969, 0x3C003E, 0xAFA218);

constexpr RoomRow level(RoomId id, const char* name, RoomMusic music, Palette palette, LevelFacts facts,
                        RoomKind kind = RoomKind::level, bool pausable = true, WrapRule wrap = WrapRule::none) {
    return {id, name, kind, music, palette, wrap, pausable, facts, nullptr};
}
constexpr RoomRow screen(RoomId id, const char* name, const char* screenKind, Palette palette = {},
                         RoomKind kind = RoomKind::frontEnd, RoomMusic music = {}) {
    return {id, name, kind, music, palette, WrapRule::none, false, {}, screenKind};
}

// Music of the level rooms. The rooms a room file may choose for take the track of the
// level before them, or one that fits: level4 keeps level3's, level6 level5's, and so on;
// the finale and the secret levels reached from the level select get their own choice.
constexpr RoomMusic fixed(int t) { return {t, false}; }
constexpr RoomMusic open(int t) { return {t, true}; }

}  // namespace room_rows

// The rows, in room order. A level offered by the level select has a label, a record key and
// a board; its cells follow the rows' order.
inline constexpr std::array<RoomRow, kRoomCount> kRooms = [] {
    using namespace room_rows;
    return std::array<RoomRow, kRoomCount>{{
        screen(room_startup, "room_startup", nullptr, {}, RoomKind::startup),
        screen(room_showControls, "room_showControls", "showControls", tint(0xA4F200, 0x4C003B, 0x020C1D)),
        level(level1, "level1", fixed(track::level1), tint(0x5AD784, 0x9B8858, 0x460F1D, 0xA6DE66),
              {.next = level2, .label = "Level 1", .recordKey = "level1", .board = 1, .replay = "level1"}),
        level(level2, "level2", fixed(track::level1), tint(0xFFF2E7, 0xAF6D94, 0x872D62, 0xAA6C39),
              {.next = level3, .label = "Level 2", .recordKey = "level2", .board = 2, .replay = "level2"}),
        level(level3, "level3", fixed(track::level3), tint(0x451E5A, 0xF7F7C4, 0x451E5A, 0x878729),
              {.next = level4, .label = "Level 3", .recordKey = "level3", .board = 3, .replay = "level3"}),
        level(level4, "level4", open(track::level3), tint(0x813E0A, 0xC6CCCB, 0x813E0A, 0x2F7864),
              {.next = level5, .label = "Level 4", .recordKey = "level4", .board = 4, .replay = "level4"}),
        level(level5, "level5", fixed(track::level5), kLevel5Colours,
              {.next = level6, .label = "Level 5", .recordKey = "level5", .board = 5, .replay = "level5"}),
        level(level6, "level6", open(track::level5), tint(0x502C73, 0xFFFAAA, 0x502C73, 0xAAA439),
              {.next = level7, .label = "Level 6", .recordKey = "level6", .board = 6, .replay = "level6"}),
        level(level7, "level7", fixed(track::level7), tint(0x2B2836, 0x328E69, 0x241D1F, 0x33BC88),
              {.next = level8, .label = "Level 7", .recordKey = "level7", .board = 7, .replay = "level7"}),
        level(level8, "level8", open(track::level7), tint(0x863D00, 0x6AC2C2, 0x2B1400, 0x097474),
              {.next = level9, .label = "Level 8", .recordKey = "level8", .board = 8, .replay = "level8"}),
        level(level9, "level9", fixed(track::level9), tint(0x47ABC6, 0xFDD99F, 0x210538, 0xFA5664),
              {.next = level10, .label = "Level 9", .recordKey = "level9", .board = 9, .replay = "level9"}),
        level(level10, "level10", open(track::level9), tint(0x590818, 0x598398, 0x590818, 0xA5A737),
              {.next = level11, .label = "Level 10", .recordKey = "level10", .board = 10, .replay = "level10"}),
        level(level11, "level11", fixed(track::level11), tint(0x296F62, 0xEADC7C, 0x206457, 0x763981),
              {.next = levelFinale, .label = "Level 11", .recordKey = "level11", .board = 11, .replay = "level11"}),
        level(levelFinale, "levelFinale", open(track::level11), tint(0x01090E, 0x708FA3, 0x032236, 0x708FA3),
              {.replay = "levelFinale"}, RoomKind::finale, false, WrapRule::sidesAndSink),
        // The secret levels: each opens in the level select with an achievement and earns its
        // own when won. Their next rooms follow the room order; the gate's route leads from
        // secretLevel5 to the finale by the mode's rules.
        level(secretLevel1, "secretLevel1", open(track::level5), kLevel5Colours,
              {.next = secretLevel2, .label = "SL1", .recordKey = "secretlevel1", .openedBy = ach::rideCircle,
               .earns = ach::secretLevel1, .board = 12, .replay = "secretLevel1"},
              RoomKind::secretLevel, true, WrapRule::allEdges),
        level(secretLevel2, "secretLevel2", open(track::level7), tint(0x08020A, 0x0F0F03, 0x030204, 0x08020A),
              {.next = secretLevel3, .label = "SL2", .recordKey = "secretlevel2", .openedBy = ach::tenCollectibles,
               .earns = ach::secretLevel2, .board = 13, .replay = "secretLevel2"},
              RoomKind::secretLevel),
        level(secretLevel3, "secretLevel3", open(track::level3), tint(0x1A0000, 0x890505, 0x1A0000, 0x49AE8A),
              {.next = secretLevel4, .label = "SL3", .recordKey = "secretlevel3", .openedBy = ach::yoloMainStages,
               .earns = ach::secretLevel3, .board = 14, .replay = "secretLevel3"},
              RoomKind::secretLevel),
        level(secretLevel4, "secretLevel4", fixed(track::secretLevel4), tint(0x033045, 0xD2F7A6, 0x000609, 0x178247),
              {.next = secretLevel5, .label = "SL4", .recordKey = "secretlevel4", .openedBy = ach::noDeaths,
               .earns = ach::secretLevel4, .board = 15, .replay = "secretLevel4"},
              RoomKind::secretLevel),
        level(secretLevel5, "secretLevel5", fixed(track::secretLevel5), tint(0x0F3C97, 0x0F3C97, 0x0F3C97, 0xFFEF01),
              {.next = snailLevel, .label = "SL5", .recordKey = "secretlevel5", .openedBy = ach::gate,
               .earns = ach::secretLevel5, .board = 16, .replay = "secretLevel5"},
              RoomKind::secretLevel),
        level(snailLevel, "snailLevel", fixed(track::snailLevel), kLevel5Colours, {.replay = "snailLevel"},
              RoomKind::extra),
        level(level1_blocked, "level1_blocked", fixed(track::keep), kLevel5Colours,
              {.next = testRoom, .replay = "level1_blocked"}, RoomKind::blocked, false),
        // The developers' room has no stored route: nothing is measured or proven in it.
        level(testRoom, "testRoom", open(track::level1), tint(0xFFFBF7, 0x813E0A, 0x4C2100, 0x07553F),
              {.next = room_mainMenu}, RoomKind::test, false),
        screen(room_mainMenu, "room_mainMenu", "mainMenu", tint(0xFFFFFF, 0xCFA9D9, 0x290F3E), RoomKind::frontEnd,
               fixed(track::menu)),
        screen(room_showControlsMenu, "room_showControlsMenu", "showControls"),
        screen(room_gameSelect, "room_gameSelect", "gameSelect", tint(0x5AD784, 0x9B8858, 0x460F1D)),
        screen(room_levelSelect, "room_levelSelect", "levelSelect", tint(0xBCF086, 0x953255, 0x2B0512)),
        screen(room_shipSelect, "room_shipSelect", "shipSelect", tint(0xFFF18E, 0x6E6318, 0x100722)),
        screen(room_pointerSelect, "room_pointerSelect", "pointerSelect", tint(0x72B4C7, 0x427E8F, 0x265B6A)),
        screen(room_options, "room_options", "options", tint(0xFFC28E, 0x236467, 0x031D1E)),
        screen(room_achievements, "room_achievements", "achievementsMenu", tint(0x41A3D3, 0x0679B1, 0x011018)),
        screen(room_loadSave, "room_loadSave", "loadSave", tint(0x38769F, 0x2C4F65, 0x3D1C28)),
        screen(room_credits, "room_credits", "credits", tint(0x746BB8, 0x130E35, 0xFFE584)),
        screen(room_soloRunResults, "room_soloRunResults", "soloRunResults", tint(0xFFFFD7, 0xDC1B41, 0x2637A2),
               RoomKind::result),
        screen(room_practiceRunResults, "room_practiceRunResults", "practiceRunResults",
               tint(0xFFB6AA, 0x8F305B, 0x470021), RoomKind::result),
        screen(room_yoloRunResults, "room_yoloRunResults", "yoloRunResults", tint(0xABB7C7, 0x1F539B, 0xEC3D1D),
               RoomKind::result),
        screen(room_speedrunResults, "room_speedrunResults", "speedrunResults", tint(0xB50020, 0x8720C8, 0x8720C8),
               RoomKind::result),
        screen(room_campaignRunEnd, "room_campaignRunEnd", "campaignRunEnd", tint(0x8720C8, 0xF51A41, 0x230239),
               RoomKind::result),
        screen(room_gameOver, "room_gameOver", "gameOverResults", tint(0xFF7600, 0x4B0301, 0x370A08),
               RoomKind::result),
        screen(room_assist, "room_assist", "assistMenu", tint(0xFFC28E, 0x236467, 0x031D1E)),
        screen(room_comfort, "room_comfort", "comfortMenu", tint(0xFFC28E, 0x236467, 0x031D1E)),
        screen(room_settings, "room_settings", "settingsMenu", tint(0xFFC28E, 0x236467, 0x031D1E)),
        screen(room_controlsSetup, "room_controlsSetup", "controlsSetup", tint(0x72B4C7, 0x427E8F, 0x265B6A)),
        screen(room_online, "room_online", "onlineMenu", tint(0xFFC28E, 0x236467, 0x031D1E)),
    }};
}();

// The level select's levels (every row with a label), in row order.
constexpr int selectLevelCount(std::span<const RoomRow> rows = kRooms) {
    int n = 0;
    for (const RoomRow& r : rows) n += r.level.label != nullptr;
    return n;
}
// The main levels: the rooms of kind level.
constexpr int mainLevelCount(std::span<const RoomRow> rows = kRooms) {
    int n = 0;
    for (const RoomRow& r : rows) n += r.kind == RoomKind::level;
    return n;
}
inline constexpr int kSelectLevels = selectLevelCount();
inline constexpr int kMainLevels = mainLevelCount();

// The rooms of the level select's levels, in its order.
inline constexpr std::array<RoomId, kSelectLevels> kSelectRooms = [] {
    std::array<RoomId, kSelectLevels> out{};
    std::size_t n = 0;
    for (const RoomRow& r : kRooms)
        if (r.level.label) out[n++] = r.id;
    return out;
}();

// The lookups in the room table a game plays (`Game::rooms`: the built-in table unless a test
// gave it more rows). The row of room index r stops the game with a message for an index that
// is no room; the row of `name`, for a name no room has.
struct Game;
const RoomRow& roomRow(const Game& game, int r);
const RoomRow& roomRow(const Game& game, const std::string& name);
bool isLevelRoom(const Game& game, int r);
bool isPausableRoom(const Game& game, int r);

// The same in any table; without one, in the built-in table (for the board server and the
// tools, which play no game).
const RoomRow& roomRow(std::span<const RoomRow> rows, int r);
const RoomRow& roomRow(std::span<const RoomRow> rows, const std::string& name);
bool isLevelRoom(std::span<const RoomRow> rows, int r);
bool isPausableRoom(std::span<const RoomRow> rows, int r);
inline const RoomRow& roomRow(int r) { return roomRow(kRooms, r); }
inline const RoomRow& roomRow(const std::string& name) { return roomRow(kRooms, name); }
inline bool isLevelRoom(int r) { return isLevelRoom(kRooms, r); }
inline bool isPausableRoom(int r) { return isPausableRoom(kRooms, r); }

// The name of the backdrop recipe a room's layers are painted from.
inline const char* backdropRecipe(const RoomRow& row) { return row.level.backdrop ? row.level.backdrop : row.name; }

// What is missing from a room table for the game to run it: a room the ship flies in with no
// backdrop recipe (as `hasBackdrop` says) or no stored replay (the developers' room aside), a
// screen room with no screen, a level-select level with no record key or board, a next room
// that is no room the ship flies in. One line per fault, naming the room; empty when sound.
std::vector<std::string> roomTableFaults(std::span<const RoomRow> rows, bool (*hasBackdrop)(const std::string& room));

}  // namespace orb
