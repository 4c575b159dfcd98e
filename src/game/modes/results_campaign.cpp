// The result screen of a finished full run in "unlimited", "arcade" or "challenge":
// arriving here beats the game.
#include "game/achievements/unlock.hpp"
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/modes/results_screen.hpp"

namespace orb {

namespace {

// The achievement is asked for here and not in the drawing, which runs every frame. The cursor
// starts on RETRY, entry 0; levelString is left alone because no row of this screen names a level.
void campaignCreate(Game& game, Entity& e) {
    e.fieldsOf<ResultFields>().mpos = 0;
    unlockAchievement(game, ach::beatGame);
}

void campaignDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<ResultFields>();
    const GameGlobals& g = game.g;
    namespace L = result_label;
    const ResultRows rows{{{L::kMode, std::string(modeTitle(g.gameMode))},
                           {L::kTime, g.timeDisp},
                           {L::kFrames, wholeNumber(g.timeCounter)},
                           {L::kDeaths, wholeNumber(g.deaths)},
                           {L::kSlowMotion, slowMotionTime(game)}}};
    // Passing false leaves Leaderboards out of the menu, so the index can only be 0 (RETRY) or 1
    // (BACK) and the two checks below cover every choice.
    auto chosen = runResultScreen(game, f, "MISSION COMPLETE", rows, resultEntries(game, false));
    if (!chosen) return;
    if (*chosen == kRetryEntry) retryFrom(game, level1);
    if (*chosen == kBackEntry) game.rt.gotoRoom(room_mainMenu);
}

}  // namespace

void registerCampaignRunEnd(Game& game) { addResultScreenKind(game, "campaignRunEnd", campaignCreate, campaignDrawOverlay); }

}  // namespace orb
