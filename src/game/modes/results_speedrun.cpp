// The result screen of a finished speedrun. Arriving here beats the game and, on the
// Steam build, uploads the run time to the board "speedrunMode", once.
#include "game/achievements/leaderboards.hpp"
#include "game/achievements/unlock.hpp"
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/achievements/leaderboard_pages.hpp"
#include "game/modes/results_screen.hpp"

namespace orb {

namespace {

void speedrunCreate(Game& game, Entity& e) {
    e.fieldsOf<ResultFields>().mpos = 0;
    unlockAchievement(game, ach::beatGame);
    uploadSpeedrunTime(game);
}

void speedrunDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<ResultFields>();
    const GameGlobals& g = game.g;
    namespace L = result_label;
    const ResultRows rows{{{},
                           {L::kTime, g.timeDisp},
                           {L::kFrames, wholeNumber(g.timeCounter)},
                           {L::kDeaths, wholeNumber(g.deaths)},
                           {}}};
    auto chosen = runResultScreen(game, f, "SPEEDRUN MISSION RESULTS", rows, resultEntries(game, true));
    if (!chosen) return;
    if (*chosen == kRetryEntry) retryFrom(game, level1);
    if (*chosen == kBackEntry) game.rt.gotoRoom(room_mainMenu);
    if (*chosen == kLeaderboardsEntry) openLeaderboardPage(game, speedrunLeaderboardPage());
}

}  // namespace

void registerSpeedrunResults(Game& game) {
    addResultScreenKind(game, "speedrunResults", speedrunCreate, speedrunDrawOverlay);
}

}  // namespace orb
