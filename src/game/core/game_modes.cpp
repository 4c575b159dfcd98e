/*
 * Keeps the rules of the modes in one constant table, answers lookups in it, and turns mode values
 * into names and back. Each row starts from one of two bases, a full run or a single level, and
 * changes just the rules in which it differs. The name arrays are indexed by enum value, so they
 * must keep the order of the enums; the table is searched by its mode fields, so its rows may
 * stand in any order.
 */
#include "game/core/game_modes.hpp"

#include <array>
#include <string>

#include "base/fatal.hpp"
#include "game/core/game_globals.hpp"

namespace orb {

namespace {

constexpr std::array<std::string_view, 5> kGameModeNames = {"unlimited", "arcade", "challenge", "speedrun", "solo"};
constexpr std::array<std::string_view, 3> kSoloModeNames = {"practice", "solospeedrun", "yolo"};
// What the screens show for a mode: the game select's labels ("LEVEL SELECT" for a single level).
constexpr std::array<std::string_view, 5> kGameModeTitles = {"UNLIMITED", "ARCADE", "CHALLENGE", "SPEEDRUN", "LEVEL SELECT"};

constexpr int kArcadeLives = 100, kChallengeLives = 25;

using enum GameMode;
using enum SoloMode;

// A full run: level1 to levelFinale.
constexpr ModeRules fullRun(GameMode m) {
    // The sub-mode is a filler here: the lookup compares it for solo rows only.
    return {.mode = m, .solo = practice, .lives = Lives::unlimited, .lifeCount = 0, .slowMotion = true,
            .pauseHasSave = true, .retry = RetryTarget::level1, .quit = QuitTarget::mainMenu, .hudLives = false,
            .hudTime = false, .afterWin = AfterWin::nextRoom, .runEnd = room_campaignRunEnd, .gateOpensSecret = true,
            .records = Records::none, .leaderboard = Leaderboard::none};
}
// One level from the level select.
constexpr ModeRules soloRun(SoloMode s, RoomId results) {
    return {.mode = solo, .solo = s, .lives = Lives::unlimited, .lifeCount = 0, .slowMotion = true,
            .pauseHasSave = false, .retry = RetryTarget::sameRoom, .quit = QuitTarget::levelSelect, .hudLives = false,
            .hudTime = false, .afterWin = AfterWin::resultRoom, .runEnd = results, .gateOpensSecret = false,
            .records = Records::none, .leaderboard = Leaderboard::none};
}
// Works on its own copy of the row; the comma makes the change run before that copy is returned.
constexpr ModeRules with(ModeRules r, auto change) { return change(r), r; }

constexpr ModeRules kModes[] = {
    fullRun(unlimited),
    with(fullRun(arcade), [](ModeRules& r) { r.lives = Lives::limited, r.lifeCount = kArcadeLives, r.hudLives = true; }),
    with(fullRun(challenge), [](ModeRules& r) {
        r.lives = Lives::limited, r.lifeCount = kChallengeLives, r.hudLives = true, r.slowMotion = false;
    }),
    with(fullRun(speedrun), [](ModeRules& r) {
        r.slowMotion = false, r.pauseHasSave = false, r.hudTime = true, r.runEnd = room_speedrunResults;
        r.gateOpensSecret = false, r.leaderboard = Leaderboard::runTime;
    }),
    soloRun(practice, room_practiceRunResults),
    with(soloRun(solospeedrun, room_soloRunResults), [](ModeRules& r) {
        r.slowMotion = false, r.hudTime = true, r.records = Records::timeAndDeaths, r.leaderboard = Leaderboard::levelTime;
    }),
    with(soloRun(yolo, room_yoloRunResults), [](ModeRules& r) { r.lives = Lives::oneLifeRestart, r.records = Records::deaths; }),
};

template <typename E, std::size_t N>
std::optional<E> named(const std::array<std::string_view, N>& names, std::string_view name) {
    // The index of the match is the enum value: "challenge" is found at 2, which is
    // GameMode::challenge. Case counts, so "Arcade" gives nullopt.
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return E(i);
    return std::nullopt;
}

}  // namespace

std::string_view modeName(GameMode m) { return kGameModeNames[std::size_t(m)]; }
std::string_view modeName(SoloMode m) { return kSoloModeNames[std::size_t(m)]; }
std::string_view modeTitle(GameMode m) { return kGameModeTitles[std::size_t(m)]; }
std::optional<GameMode> gameModeNamed(std::string_view name) { return named<GameMode>(kGameModeNames, name); }
std::optional<SoloMode> soloModeNamed(std::string_view name) { return named<SoloMode>(kSoloModeNames, name); }
// Written out apart from kGameModeNames, so a new mode has to be added in both.
std::string_view gameModeNames() { return "unlimited, arcade, challenge, speedrun, solo"; }
std::string_view soloModeNames() { return "practice, solospeedrun, yolo"; }

const ModeRules& modeRules(GameMode mode, SoloMode sub) {
    // For solo the sub-mode must match too: solo with yolo passes the practice and solospeedrun
    // rows. For arcade any sub-mode will do, so one left over from an earlier solo game changes
    // nothing.
    for (const ModeRules& r : kModes)
        if (r.mode == mode && (mode != solo || r.solo == sub)) return r;
    // Reached when a pair has no row, as after adding an enum value without its row in kModes.
    internalError("no rules for the mode " + std::to_string(int(mode)) + "/" + std::to_string(int(sub)));
}

const ModeRules& modeRules(const GameGlobals& g) { return modeRules(g.gameMode, g.soloMode); }
bool slowMotionAllowed(const GameGlobals& g) { return modeRules(g).slowMotion; }

}  // namespace orb
