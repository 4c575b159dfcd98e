#include "game/modes/level_end.hpp"

#include "game/achievements/achievement_toast.hpp"
#include "game/achievements/leaderboards.hpp"
#include "game/achievements/unlock.hpp"
#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/game_modes.hpp"
#include "game/core/rooms.hpp"
#include "game/modes/online_boards.hpp"
#include "game/modes/run_records.hpp"

namespace orb {

namespace {

constexpr double kUnderTenMinutes = 36000;      // frames: the finale won at most this late
constexpr double kUnderFortyFiveSeconds = 2700;  // frames: a timed level won before this

// A level whose row names an achievement (the secret levels) earns it in any mode. Returns
// true when the run goes on to the finale at once: secretLevel5 in a mode whose gate opens
// the secret route.
bool secretLevelWon(Game& game, const ModeRules& rules) {
    const std::optional<ach::Id> earns = roomRow(game, game.room()).level.earns;
    if (!earns) return false;
    unlockAchievement(game, *earns);
    if (game.room() == secretLevel5 && rules.gateOpensSecret) {
        game.rt.gotoRoom(levelFinale);
        return true;
    }
    return false;
}

// A one-level run: the timed attempt's achievement and upload, the records, its result room.
void singleLevelWon(Game& game, const ModeRules& rules) {
    GameGlobals& g = game.g;
    if (rules.leaderboard == Leaderboard::levelTime) {
        if (g.timeCounter < kUnderFortyFiveSeconds) unlockAchievement(game, ach::under45Seconds);
        uploadLevelTime(game);
    }
    boardsRunEnded(game, rules.leaderboard == Leaderboard::levelTime && keepsResults(game));
    // A new best time keeps the attempt's replay as its proof; an equal time keeps the old one.
    if (rules.records == Records::timeAndDeaths) saveRunTime(game);
    if (rules.records == Records::timeAndDeaths || rules.records == Records::deaths) saveRunDeaths(game);
    g.runFinished = true;
    game.rt.gotoRoom(rules.runEnd);
}

// A full run: the gate's secret route, the level the row names next, or after the level
// with none (the finale) its result room.
void fullRunLevelWon(Game& game, const ModeRules& rules) {
    GameGlobals& g = game.g;
    if (rules.gateOpensSecret && game.room() == level11 && g.gateLive == 1) {
        unlockAchievement(game, ach::gate);
        game.rt.gotoRoom(secretLevel5);
        return;
    }
    if (const std::optional<RoomId> next = roomRow(game, game.room()).level.next) {
        game.rt.gotoRoom(*next);
        return;
    }
    if (g.timeCounter <= kUnderTenMinutes) unlockAchievement(game, ach::beatGameUnder10Minutes);
    boardsRunEnded(game, rules.mode == GameMode::speedrun && keepsResults(game));
    if (rules.mode == GameMode::speedrun) saveSpeedrunTime(game);
    g.runFinished = true;
    game.rt.gotoRoom(rules.runEnd);
}

}  // namespace

void levelEnd(Game& game) {
    GameGlobals& g = game.g;
    g.lastLevelPlayed = game.room();
    g.lastLevelName = game.rt.currentRoomName();
    game.audio().setGain(snd::engine, 0);
    // The extra level reached from the controls screen: its toast shows the text that screen
    // left, and nothing is unlocked or recorded.
    if (game.room() == snailLevel) {
        showAchievementToast(game);
        game.rt.gotoRoom(room_mainMenu);
        return;
    }
    g.levelEnds += 1;  // a split for speedrun timers
    const ModeRules& rules = modeRules(g);
    if (secretLevelWon(game, rules)) return;
    if (g.deaths == 0) unlockAchievement(game, ach::noDeaths);
    if (g.slowTimer == 0) unlockAchievement(game, ach::noSlowMotion);
    if (rules.afterWin == AfterWin::resultRoom)
        singleLevelWon(game, rules);
    else
        fullRunLevelWon(game, rules);
}

}  // namespace orb
