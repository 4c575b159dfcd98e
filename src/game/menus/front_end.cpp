#include "game/menus/front_end.hpp"

#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/menus/menu_backdrop.hpp"

namespace orb {

namespace {

// The acting entity of each screen room: one row per room, add a row with a new screen.
struct Screen {
    int room;
    const char* kind;
};
constexpr Screen kScreens[] = {
    {room_mainMenu, "mainMenu"},
    {room_gameSelect, "gameSelect"},
    {room_levelSelect, "levelSelect"},
    {room_loadSave, "loadSave"},
    {room_soloRunResults, "soloRunResults"},
    {room_practiceRunResults, "practiceRunResults"},
    {room_yoloRunResults, "yoloRunResults"},
    {room_speedrunResults, "speedrunResults"},
    {room_campaignRunEnd, "campaignRunEnd"},
    {room_gameOver, "gameOverResults"},
    {room_showControls, "showControls"},
    {room_showControlsMenu, "showControls"},
    {room_credits, "credits"},
    {room_options, "options"},
    {room_pointerSelect, "pointerSelect"},
    {room_shipSelect, "shipSelect"},
    {room_achievements, "achievementsMenu"},
};

}  // namespace

void frontEndRoomCreation(Game& game) {
    menuBGImages(game);
    menuBGSetup(game);
    game.rt.create(game.k.menuBGHandler, 0, 0);
    for (const Screen& s : kScreens)
        if (s.room == game.room())
            if (KindId k = game.kinds.find(s.kind); k != kNoKind) game.rt.create(k, 0, 0);
    // The music of the room's row: only the main menu chooses; every other screen keeps
    // the track that plays.
    if (int track = roomTrack(game); track > 0) playMusic(game, track);
}

}  // namespace orb
