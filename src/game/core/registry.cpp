#include "game/core/registry.hpp"

#include "game/achievements/achievement_toast.hpp"
#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/load_sprites.hpp"
#include "game/core/startup.hpp"
#include "game/hazards/hazards.hpp"
#include "game/hazards/secrets.hpp"
#include "game/hazards/wall.hpp"
#include "game/level/camera.hpp"
#include "game/level/collectible.hpp"
#include "game/level/decor.hpp"
#include "game/level/level_start.hpp"
#include "game/level/palettes.hpp"
#include "game/level/room_order.hpp"
#include "game/level/win.hpp"
#include "game/ship/blast.hpp"
#include "game/ship/death.hpp"
#include "game/ship/player.hpp"
#include "game/ship/player_glow.hpp"

namespace orb {

namespace {

constexpr int kMenuTrack = 16;

// Front-end rooms show their tinted backdrop until their screens are built; the main menu
// asks for the menu music, every other screen keeps the track that plays.
void frontEndCreation(Game& game) {
    // The menu backdrop: a base, drifting clouds and sparse stars, tinted per room.
    struct L { const char* layer; const char* image; };
    for (L l : {L{kLayerBackground, "bg_noise"}, L{kLayerMid, "bg_midCloudsTrans"}, L{kLayerHighlight, "bg_stars1"}})
        if (BackgroundLayer* layer = game.rt.layer(l.layer); layer && !layer->image) layer->image = game.image(l.image);
    frontEndColors(game);
    if (game.room() == room_mainMenu) playMusic(game, kMenuTrack);
}

RoomCreation creationFor(int room) {
    if (room == room_startup) return room_startupCreation;
    if (isLevelRoom(room)) return levelRoomCreation;
    return frontEndCreation;
}

}  // namespace

void registerKinds(Game& game) {
    registerCamera(game);
    registerLoadSprites(game);
    registerPlayer(game);
    registerDeath(game);
    registerBlast(game);
    registerPlayerGlow(game);
    registerLevelStart(game);
    registerCollectible(game);
    registerWin(game);
    registerDecor(game);
    registerWall(game);
    registerHazards(game);
    registerSecretCollectible(game);
    registerSecretGate(game);
    registerFinale(game);
    registerAchievementToast(game);
}

void registerRooms(Game& game) {
    for (int r = 0; r < kRoomCount; ++r) game.rt.addRoom({std::string(kRoomNames[std::size_t(r)]), creationFor(r)});
}

}  // namespace orb
