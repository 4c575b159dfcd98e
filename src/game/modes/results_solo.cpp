// The result screen of a timed single level ("solo" / "solospeedrun").
#include "game/achievements/leaderboards.hpp"
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/modes/results_screen.hpp"

namespace orb {

namespace {

void soloDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<ResultFields>();
    const GameGlobals& g = game.g;
    namespace L = result_label;
    // The fifth place is left empty on purpose; drawRows skips a row without a label.
    const ResultRows rows{{{L::kLevel, f.levelString},
                           {L::kTime, g.timeDisp},
                           {L::kFrames, wholeNumber(g.timeCounter)},
                           {L::kDeaths, wholeNumber(g.deaths)},
                           {}}};
    // Leaderboards is offered only on the Steam build. Elsewhere the list ends at BACK, so the
    // third index cannot come back.
    auto chosen = runResultScreen(game, f, "SINGLE MISSION RESULTS", rows, resultEntries(game, true));
    if (!chosen) return;
    // The level comes from lastLevelPlayed, not from the label shown.
    if (*chosen == kRetryEntry) retrySameLevel(game);
    if (*chosen == kBackEntry) game.rt.gotoRoom(room_levelSelect);
    if (*chosen == kLeaderboardsEntry) leaderboardOpen(game);
}

}  // namespace

// The shared create handler puts the cursor on RETRY and sets the level label that the first row
// reads.
void registerSoloRunResults(Game& game) { addResultScreenKind(game, "soloRunResults", singleLevelResultCreate, soloDrawOverlay); }

}  // namespace orb
