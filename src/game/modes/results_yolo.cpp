// The result screen of a no-death single level ("solo" / "yolo"): it names the feat
// where the others count deaths.
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/modes/results_screen.hpp"

namespace orb {

namespace {

void yoloDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<ResultFields>();
    const GameGlobals& g = game.g;
    namespace L = result_label;
    const ResultRows rows{{{L::kLevel, f.levelString},
                           {L::kTime, g.timeDisp},
                           {L::kFrames, wholeNumber(g.timeCounter)},
                           {L::kDeaths, "YOLO"},
                           {L::kSlowMotion, slowMotionTime(game)}}};
    auto chosen = runResultScreen(game, f, "YOLO MISSION RESULTS", rows, resultEntries(game, false));
    if (!chosen) return;
    if (*chosen == kRetryEntry) retrySameLevel(game);
    if (*chosen == kBackEntry) game.rt.gotoRoom(room_levelSelect);
}

}  // namespace

void registerYoloRunResults(Game& game) { addResultScreenKind(game, "yoloRunResults", singleLevelResultCreate, yoloDrawOverlay); }

}  // namespace orb
