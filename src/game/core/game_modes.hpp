#pragma once
// The game modes: the mode values, held typed in GameGlobals and turned into their rule
// names only at the edges (state dumps, --set, the quicksave file), and the mode table,
// one row per mode (and per solo sub-mode) with every rule the mode decides.
#include <optional>
#include <string_view>

#include "game/core/rooms.hpp"

namespace orb {

struct GameGlobals;

enum class GameMode { unlimited, arcade, challenge, speedrun, solo };
// The sub-mode of the level select; it only counts while the game mode is solo.
enum class SoloMode { practice, solospeedrun, yolo };

std::string_view modeName(GameMode m);
std::string_view modeName(SoloMode m);
// A full-run mode as the menus name it to the player: "UNLIMITED", "ARCADE", ...
std::string_view modeTitle(GameMode m);
// The mode of a rule name, or none for a text that names no mode.
std::optional<GameMode> gameModeNamed(std::string_view name);
std::optional<SoloMode> soloModeNamed(std::string_view name);
// The names a mode field accepts, for messages: "unlimited, arcade, ...".
std::string_view gameModeNames();
std::string_view soloModeNames();

enum class Lives {
    unlimited,
    limited,         // the explosion that brings deaths to `lives` ends the run in room_gameOver
    oneLifeRestart,  // the explosion restarts the level with the run counters cleared
};
enum class RetryTarget { level1, sameRoom };
enum class QuitTarget { mainMenu, levelSelect };
enum class AfterWin {
    nextRoom,    // a full run goes on to the next room; its last level leads to `runEnd`
    resultRoom,  // a one-level run ends in `runEnd` at once
};
enum class Records { none, timeAndDeaths, deaths };
enum class Leaderboard { none, runTime, levelTime };

struct ModeRules {
    GameMode mode;
    SoloMode solo;  // the sub-mode of a solo row; practice for the other rows
    Lives lives;
    int lifeCount;      // with Lives::limited
    bool slowMotion;    // slow motion is available
    bool pauseHasSave;  // the pause menu offers SAVE (and only these modes can be saved)
    RetryTarget retry;
    QuitTarget quit;
    bool hudLives, hudTime;  // HUD lines beside the pickups left: LIVES; TIME and frames
    AfterWin afterWin;
    RoomId runEnd;          // the result room that ends the run
    bool gateOpensSecret;   // level11 won through the gate leads to secretLevel5
    Records records;        // run records kept for a won level
    Leaderboard leaderboard;
};

// The row of the mode being played.
const ModeRules& modeRules(const GameGlobals& g);
const ModeRules& modeRules(GameMode mode, SoloMode solo);
bool slowMotionAllowed(const GameGlobals& g);

}  // namespace orb
