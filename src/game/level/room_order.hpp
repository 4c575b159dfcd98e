#pragma once
// The fixed room order. A room stored as a number is its index here.
#include <array>
#include <string_view>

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

constexpr std::array<std::string_view, kRoomCount> kRoomNames = {
    "room_startup", "room_showControls", "level1", "level2", "level3", "level4", "level5", "level6", "level7",
    "level8", "level9", "level10", "level11", "levelFinale", "secretLevel1", "secretLevel2", "secretLevel3",
    "secretLevel4", "secretLevel5", "snailLevel", "level1_blocked", "testRoom", "room_mainMenu",
    "room_showControlsMenu", "room_gameSelect", "room_levelSelect", "room_shipSelect", "room_pointerSelect",
    "room_options", "room_achievements", "room_loadSave", "room_credits", "room_soloRunResults",
    "room_practiceRunResults", "room_yoloRunResults", "room_speedrunResults", "room_campaignRunEnd",
    "room_gameOver"};

// Level rooms: where the ship flies, the palette and the start point are set up.
constexpr bool isLevelRoom(int r) {
    return (r >= level1 && r <= snailLevel) || r == level1_blocked || r == testRoom;
}
// Rooms in which Enter, Escape or the start button open the pause.
constexpr bool isPausableRoom(int r) {
    return (r >= level1 && r <= level11) || (r >= secretLevel1 && r <= secretLevel5) || r == snailLevel;
}

}  // namespace orb
