#include "game/modes/level_end.hpp"

#include "game/achievements/leaderboards.hpp"
#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"

namespace orb {

// The routing by game mode arrives with the result screens; until then a won level leads
// to the next room in room order.
void levelEnd(Game& game) {
    game.g.lastLevelPlayed = game.room();
    game.g.lastLevelName = game.rt.currentRoomName();
    if (modeRules(game.g).leaderboard == Leaderboard::levelTime) uploadLevelTime(game);
    game.audio().setGain(snd::engine, 0);
    game.rt.nextRoom();
}

}  // namespace orb
