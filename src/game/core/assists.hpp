#pragma once
// Assists and comfort choices: what the player set on the Assist and Comfort pages, and what
// an assisted attempt may keep.
//
// An attempt is assisted from the first frame its ship flies with an assist that counts in
// its mode (a game speed under 100 %, infinite lives in arcade or challenge, toggled thrust)
// until the next run start. An assisted attempt plays as usual and is marked on the HUD; its
// result screen says "Assisted" and it keeps nothing: no record, no best replay, no board
// entry. Achievements stay open where the assist does not touch what they measure
// (docs/ASSISTS.md). Comfort choices (reduced flashing, the input display) change only what
// is drawn, never play.
#include "game/core/achievement_ids.hpp"

namespace orb {

struct Game;
class SaveFolder;

struct AssistSettings {
    double gameSpeed = 100;      // percent of the normal frame rate: 100, 90, .. 50
    bool infiniteLives = false;  // arcade and challenge only
    bool toggleThrust = false;   // a press of thrust holds it on until the next press
    bool reduceFlashing = false; // flashes become gentle fades; nothing shakes
    bool inputDisplay = false;   // the thrust, turn and slow inputs drawn in a corner
};

// The game speeds the Assist page offers, fastest first.
inline constexpr double kGameSpeeds[] = {100, 90, 80, 70, 60, 50};
// A stored speed as one the page offers: the nearest, ties to the faster.
double offeredGameSpeed(double percent);

// The settings from config.cfg, already open in `files`.
void readAssists(const SaveFolder& files, AssistSettings& out);

// The frame rate play runs at with no slow motion held, and the lowest slow motion reaches:
// the normal rates scaled by the game speed.
double playRate(const Game& game);
double slowestPlayRate(const Game& game);
// The rate of the room being played: the play rate where the ship flies, the normal one in
// the menus and result screens.
double roomRate(const Game& game);

// Whether an assist counts for the mode being played now.
bool assistsInPlay(const Game& game);
// Whether the lives of the mode being played are lifted by the infinite-lives assist.
bool livesLifted(const Game& game);
// Marks the attempt as assisted when an assist counts now; the ship's step calls it.
void noteAssists(Game& game);
// Whether this attempt's results may be kept: the game's own layouts and no assist.
bool keepsResults(const Game& game);
// Whether achievement `id` may be earned in this attempt.
bool achievementOpen(const Game& game, ach::Id id);

}  // namespace orb
