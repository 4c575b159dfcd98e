#include "game/menus/front_end.hpp"

#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/menus/menu_backdrop.hpp"
#include "game/menus/menu_kinds.hpp"

namespace orb {

void frontEndRoomCreation(Game& game) {
    menuBGImages(game);
    menuBGSetup(game);
    game.rt.create(menuKinds(game).menuBGHandler, 0, 0);
    // The room's acting entity: the screen kind its row names, looked up once at registration.
    const std::vector<KindId>& screens = menuKinds(game).roomScreens;
    const std::size_t room = std::size_t(game.room());
    if (room >= screens.size()) internalError("no screen was looked up for the room '" + game.rt.roomName(game.room()) + "'");
    if (screens[room] != kNoKind) game.rt.create(screens[room], 0, 0);
    // The music of the room's row: only the main menu chooses; every other screen keeps
    // the track that plays.
    if (int track = roomTrack(game); track > 0) playMusic(game, track);
}

}  // namespace orb
