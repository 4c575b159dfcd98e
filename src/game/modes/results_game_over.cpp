// The result screen of a run that ran out of lives ("arcade" or "challenge"): how far it
// got, and RETRY for a new run of the same mode with full lives.
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/modes/results_screen.hpp"

namespace orb {

namespace {

void gameOverCreate(Game&, Entity& e) { e.fieldsOf<ResultFields>().mpos = 0; }

void gameOverDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<ResultFields>();
    const GameGlobals& g = game.g;
    namespace L = result_label;
    const ResultRows rows{{{L::kCompletion, completionText(g.lastLevelPlayed)},
                           {L::kMode, std::string(modeTitle(g.gameMode))},
                           {L::kTime, g.timeDisp},
                           {L::kFrames, wholeNumber(g.timeCounter)},
                           {L::kSlowMotion, slowMotionTime(game)}}};
    auto chosen = runResultScreen(game, f, "MISSION FAILURE", rows, resultEntries(game, false));
    if (!chosen) return;
    if (*chosen == kRetryEntry) retryFrom(game, level1);
    if (*chosen == kBackEntry) game.rt.gotoRoom(room_mainMenu);
}

}  // namespace

void registerGameOverResults(Game& game) { addResultScreenKind(game, "gameOverResults", gameOverCreate, gameOverDrawOverlay); }

}  // namespace orb
