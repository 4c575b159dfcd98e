// The result screen of a practice single level ("solo" / "practice").
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/modes/results_screen.hpp"

namespace orb {

namespace {

void practiceDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<ResultFields>();
    const GameGlobals& g = game.g;
    namespace L = result_label;
    // The level label was fixed at creation, while the other values are read from the globals
    // again each frame.
    const ResultRows rows{{{L::kLevel, f.levelString},
                           {L::kTime, g.timeDisp},
                           {L::kFrames, wholeNumber(g.timeCounter)},
                           {L::kDeaths, wholeNumber(g.deaths)},
                           {L::kSlowMotion, slowMotionTime(game)}}};
    auto chosen = runResultScreen(game, f, "TEST MISSION RESULTS", rows, resultEntries(game, false));
    if (!chosen) return;
    // Goes back to the level named by lastLevelPlayed, or to the level select if that is not a
    // level, so both entries can lead there.
    if (*chosen == kRetryEntry) retrySameLevel(game);
    if (*chosen == kBackEntry) game.rt.gotoRoom(room_levelSelect);
}

}  // namespace

// Needs singleLevelResultCreate as its create handler, since the first row shows the levelString
// set there.
void registerPracticeRunResults(Game& game) {
    addResultScreenKind(game, "practiceRunResults", singleLevelResultCreate, practiceDrawOverlay);
}

}  // namespace orb
