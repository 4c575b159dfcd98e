/*
 * Fills the game's kind table and room list. registerKinds runs the subsystems' registrations and
 * then shares some of the resulting ids between their kind sets; registerRooms checks the room
 * table, then adds each row to the runtime and notes the kind of its screen. Kinds have to be
 * registered before rooms, because a row names its screen by text that is looked up among the
 * registered kinds.
 */
#include "game/app/registry.hpp"

#include "art/images.hpp"
#include "base/fatal.hpp"
#include "game/achievements/achievement_toast.hpp"
#include "game/screens/achievements_screen.hpp"
#include "game/core/game.hpp"
#include "game/core/load_sprites.hpp"
#include "game/core/rooms.hpp"
#include "game/app/startup.hpp"
#include "game/hazards/hazard_kinds.hpp"
#include "game/hazards/hazards.hpp"
#include "game/hazards/secrets.hpp"
#include "game/hazards/wall.hpp"
#include "game/level/camera.hpp"
#include "game/level/collectible.hpp"
#include "game/level/decor.hpp"
#include "game/level/hud.hpp"
#include "game/level/level_kinds.hpp"
#include "game/level/level_start.hpp"
#include "game/level/pointer.hpp"
#include "game/level/win.hpp"
#include "game/screens/credits.hpp"
#include "game/menus/front_end.hpp"
#include "game/screens/game_select.hpp"
#include "game/speedrun/best_ghost.hpp"
#include "game/speedrun/speedrun_kinds.hpp"
#include "game/screens/level_select.hpp"
#include "game/screens/main_menu.hpp"
#include "game/screens/online_page.hpp"
#include "game/screens/results_screen.hpp"
#include "game/menus/menu_backdrop.hpp"
#include "game/menus/menu_kinds.hpp"
#include "game/screens/show_controls.hpp"
#include "game/screens/assist_pages.hpp"
#include "game/screens/settings_menu.hpp"
#include "game/screens/controls_setup.hpp"
#include "game/screens/options.hpp"
#include "game/screens/pointer_select.hpp"
#include "game/screens/ship_select.hpp"
#include "game/screens/load_save.hpp"
#include "game/ship/blast.hpp"
#include "game/ship/death.hpp"
#include "game/ship/player.hpp"
#include "game/ship/player_glow.hpp"
#include "game/ship/ship_kinds.hpp"
#include "game/ship/slow_motion.hpp"

namespace orb {

namespace {

// The start-up room is tested first, so it gets its own creation steps whatever fliesIn says of
// it. A kind that is neither start-up nor flown in falls through to the front end's steps.
RoomCreation creationFor(RoomKind kind) {
    if (kind == RoomKind::startup) return room_startupCreation;
    if (fliesIn(kind)) return levelRoomCreation;
    return frontEndRoomCreation;
}

}  // namespace

void registerKinds(Game& game) {
    registerCamera(game);
    registerLoadSprites(game);
    registerPlayer(game);
    registerDeath(game);
    registerBlast(game);
    registerPlayerGlow(game);
    registerSlowTrace(game);
    registerLevelStart(game);
    registerCollectible(game);
    registerPointer(game);
    registerWin(game);
    registerDecor(game);
    registerDrawScore(game);
    registerWall(game);
    registerHazards(game);
    registerSecretCollectible(game);
    registerSecretGate(game);
    registerFinale(game);
    registerAchievementToast(game);
    registerMenuBackdrop(game);
    registerMainMenu(game);
    registerOptions(game);
    registerAssistPages(game);
    registerPointerSelect(game);
    registerShipSelect(game);
    registerAchievementsMenu(game);
    registerGameSelect(game);
    registerLevelSelect(game);
    registerLoadSave(game);
    registerResultScreens(game);
    registerShowControls(game);
    registerSettingsMenu(game);
    registerOnlinePage(game);
    registerControlsSetup(game);
    registerCredits(game);
    registerBestGhost(game);
    // Has to stay last: it copies ids that the registrations above put in the kind sets.
    introduceKinds(game);
}

void introduceKinds(Game& game) {
    const LevelKinds& level = levelKinds(game);
    const HazardKinds& hazards = hazardKinds(game);
    const ShipKinds& ship = shipKinds(game);
    // Each assignment replaces the whole met struct, so a member not named in the braces goes back
    // to its default. An id that a subsystem newly needs has to be added here.
    game.kindSets.edit<ShipKinds>().met = {.collectible = level.collectible, .win = level.win,
                                           .wall = hazards.wall, .bullet = hazards.bullet};
    game.kindSets.edit<HazardKinds>().met = {.collectible = level.collectible};
    game.kindSets.edit<SpeedrunKinds>().met = {.player = ship.player, .player_fade = ship.player_fade};
}

// The check runs before the first room is added, so a faulty table stops the game with no room
// registered from it.
void registerRooms(Game& game) {
    checkRoomTable(game, game.rooms);
    std::vector<KindId>& screens = game.kindSets.edit<MenuKinds>().roomScreens;
    for (const RoomRow& row : game.rooms) {
        game.rt.addRoom({row.name, creationFor(row.kind)});
        // One entry is pushed for each row, kNoKind where the row has no screen, so that
        // roomScreens keeps the order of the table. Skipping rows without a screen would shift the
        // entries after them.
        screens.push_back(row.screen ? game.kinds.require(row.screen) : kNoKind);
    }
}

void checkRoomTable(const Game& game, std::span<const RoomRow> rows) {
    std::vector<std::string> faults = roomTableFaults(rows, art::hasLevelBackdrop);
    // Looked up with find and compared with kNoKind, so an unknown screen joins the other faults
    // in one message instead of ending the check at the first.
    for (const RoomRow& r : rows)
        if (r.screen && game.kinds.find(r.screen) == kNoKind)
            faults.push_back(std::string(r.name) + ": its screen '" + r.screen + "' is no kind");
    if (faults.empty()) return;
    std::string list;
    for (const std::string& f : faults) list += (list.empty() ? "" : "; ") + f;
    internalError("the room table is not sound: " + list);
}

}  // namespace orb
