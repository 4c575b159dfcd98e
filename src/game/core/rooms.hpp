#pragma once
// The room table: one row per room of the fixed room order, with every fact of the room.
// A room stored as a number (saved files, lastLevelPlayed, leaderboard names) is its index
// here, so rows are appended, never reordered.
//
// Adding a level room: a name in RoomId (at the end), its row in rooms.cpp, and its layout
// data/rooms/NAME.room.
#include <cstdint>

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
    kRoomCount
};

// What a room is for. The kind decides the room's creation step: the start-up sequence,
// the level set-up (every kind the ship flies in), or the front-end backdrop.
enum class RoomKind {
    startup,
    frontEnd,     // menus and other screens
    result,       // the screens that end a run
    level,        // level1 .. level11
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

struct RoomRow {
    RoomId id;
    const char* name;
    RoomKind kind;
    RoomMusic music;
    Palette palette;
    WrapRule wrap = WrapRule::none;
    bool pausable = false;  // Enter, Escape or the start button open the pause
};

// The row of room index r; stops the game with a message for an index that is no room.
const RoomRow& roomRow(int r);

// Rooms the ship flies in: the level set-up runs on creation.
constexpr bool fliesIn(RoomKind k) {
    return k == RoomKind::level || k == RoomKind::finale || k == RoomKind::secretLevel || k == RoomKind::extra ||
           k == RoomKind::blocked || k == RoomKind::test;
}
bool isLevelRoom(int r);
bool isPausableRoom(int r);

}  // namespace orb
