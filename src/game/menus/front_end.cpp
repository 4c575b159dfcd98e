#include "game/menus/front_end.hpp"

#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/level/room_order.hpp"
#include "game/menus/menu_backdrop.hpp"

namespace orb {

namespace {

constexpr int kMenuTrack = 16;

// The acting entity of each screen room: one row per room, add a row with a new screen.
struct Screen {
    int room;
    const char* kind;
};
constexpr Screen kScreens[] = {
    {room_mainMenu, "mainMenu"},
    {room_gameSelect, "gameSelect"},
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
};

}  // namespace

void frontEndRoomCreation(Game& game) {
    menuBGImages(game);
    menuBGSetup(game);
    game.rt.create(game.k.menuBGHandler, 0, 0);
    for (const Screen& s : kScreens)
        if (s.room == game.room())
            if (KindId k = game.kinds.find(s.kind); k != kNoKind) game.rt.create(k, 0, 0);
    // Only the main menu chooses music; every other screen keeps the track that plays.
    if (game.room() == room_mainMenu) playMusic(game, kMenuTrack);
}

}  // namespace orb
