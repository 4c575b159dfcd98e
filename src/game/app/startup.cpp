#include "game/app/startup.hpp"

#include <string>
#include <vector>

#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/core/settings.hpp"
#include "game/core/settings_files.hpp"
#include "game/input/key_config.hpp"
#include "game/speedrun/replay_file.hpp"
#include "game/modes/online_boards.hpp"
#include "game/modes/run_records.hpp"
#include "platform/board_secret.hpp"
#include "game/ship/ships.hpp"
#include "game/core/core_kinds.hpp"
#include "game/level/level_kinds.hpp"

namespace orb {

namespace {

constexpr int kSwitchOnlyShipBlue = 78, kSwitchOnlyShipRed = 79;
const double kDefaultPointer = optionRow(Option::pointerSprite).def;

void readOptions(Game& game) {
    SaveFolder& f = game.files();
    GameGlobals& g = game.g;
    f.open(kOptionsFile);
    g.musVolume = readOpenOption(f, Option::musVolume);
    g.soundVolume = readOpenOption(f, Option::soundVolume);
    g.screenSize = readOpenOption(f, Option::screenSize);
    g.shipSprite = readOpenOption(f, Option::shipSprite);
    g.pointerSprite = readOpenOption(f, Option::pointerSprite);
    game.window().setVsync(readOpenOption(f, Option::vsync) == 1);
    readAssists(f, game.assists);
    static_cast<void>(f.close());  // only read
    game.console().commitSaveData();
}


// Every file the game writes in the saved-data folder: the settings and progress files, the
// quicksave and the best replays.
std::vector<std::string> savedFileNames(const Game& game) {
    std::vector<std::string> names = {kOptionsFile, kKeysFile, kProgressFile, kQuicksaveFile, kSpeedrunReplayName,
                                      kBoardsQueueFile, kBoardSecretFile};
    for (int r = 0; r < game.rt.roomCount(); ++r)
        if (isLevelRoom(game, r)) names.push_back(personalBestReplayName(game.rt.roomName(r)));
    return names;
}

}  // namespace

void startup(Game& game) {
    GameGlobals& g = game.g;
    g.platform = game.build.platform;
    g.demo = game.build.demo;
    g.mobile = game.build.mobile;
    g.menubg1x = g.menubg2x = g.menubg3x = g.menubg1y = g.menubg2y = g.menubg3y = 1;
    // font_6px is the canvas's one text font, so it is always the current font.
    g.ach.fill(0);
    g.slowTimer = 0;
    game.files().removeStaleTemporaries(savedFileNames(game));
    settleBestTimes(game);
    readAchievementFlags(game);
    g.achievementToastString = "Achievement Toast!";
    g.timer = 0;
    g.deaths = 0;
    g.pause = 0;
    g.shipSprite = kDefaultShip;
    g.pointerSprite = kDefaultPointer;
    g.hideHud = 0;
    g.gameMode = GameMode::arcade;
    g.soloMode = SoloMode::practice;
    g.lastLevelPlayed = 0;
    g.lastLevelName = "0";
    g.sfxEnable = 1;
    g.musEnable = 1;
    g.soundVolume = 0.8;
    g.musVolume = 0.8;
    g.songPlaying = 12;
    g.screenSize = 4;
    readOptions(game);
    g.mobileOpacity = 1;
    // The stored value is read as a whole ship number the way every other reader does, so a
    // hand-edited 78.0000000000001 or 78.5 cannot fly a ship this build does not offer.
    const int ship = shipValueOf(g.shipSprite);
    if (ship == kNoShip || (g.platform != kSwitchBuild && (ship == kSwitchOnlyShipBlue || ship == kSwitchOnlyShipRed)))
        g.shipSprite = kDefaultShip;
    else
        g.shipSprite = ship;
    // Written at every launch, also when the ship did not change.
    writeOption(game, Option::shipSprite, g.shipSprite);
    game.console().openPreselectedUser();
    game.console().applyControllerDefaults();
    readKeyBindings(game);
}

void room_startupCreation(Game& game) {
    // The controller stands in the first room's layout; a missing layout must not lose it.
    if (!game.rt.first(levelKinds(game).camera)) game.rt.create(levelKinds(game).camera, 0, 0, 0);
    startup(game);
    game.rt.create(coreKinds(game).loadSprites, 0, 0, 0);
    game.rt.create(coreKinds(game).joystickReleasedControl, 0, 0, -999);
    game.rt.create(coreKinds(game).soundHandler, 0, 0, -999);
}

}  // namespace orb
