#include "game/menus/front_end.hpp"

#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/menus/menu_backdrop.hpp"

namespace orb {

void frontEndRoomCreation(Game& game) {
    menuBGImages(game);
    menuBGSetup(game);
    game.rt.create(game.k.menuBGHandler, 0, 0);
    // The room's acting entity: the screen kind its row names.
    if (const char* screen = roomRow(game, game.room()).screen) game.rt.create(game.kinds.require(screen), 0, 0);
    // The music of the room's row: only the main menu chooses; every other screen keeps
    // the track that plays.
    if (int track = roomTrack(game); track > 0) playMusic(game, track);
}

}  // namespace orb
