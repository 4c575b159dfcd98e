#include "game/core/assists.hpp"

#include <cmath>

#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/core/settings.hpp"

namespace orb {

namespace {

constexpr double kNormalRate = 60;   // frames per second
constexpr double kSlowestRate = 30;  // slow motion's floor at full speed

double speedFactor(const Game& game) { return offeredGameSpeed(game.assists.gameSpeed) / 100; }

bool modeHasLives(const Game& game) { return modeRules(game.g).lives == Lives::limited; }

}  // namespace

double offeredGameSpeed(double percent) {
    double best = kGameSpeeds[0];
    for (double s : kGameSpeeds)
        if (std::fabs(s - percent) < std::fabs(best - percent)) best = s;
    return best;
}

void readAssists(const SaveFolder& files, AssistSettings& out) {
    out.gameSpeed = offeredGameSpeed(readOpenOption(files, Option::gameSpeed));
    out.infiniteLives = readOpenOption(files, Option::infiniteLives) == 1;
    out.toggleThrust = readOpenOption(files, Option::toggleThrust) == 1;
    out.reduceFlashing = readOpenOption(files, Option::reduceFlashing) == 1;
    out.inputDisplay = readOpenOption(files, Option::inputDisplay) == 1;
}

double playRate(const Game& game) { return kNormalRate * speedFactor(game); }
double roomRate(const Game& game) { return fliesIn(roomRow(game, game.room()).kind) ? playRate(game) : kNormalRate; }
double slowestPlayRate(const Game& game) { return kSlowestRate * speedFactor(game); }

bool livesLifted(const Game& game) { return game.assists.infiniteLives && modeHasLives(game); }

bool assistsInPlay(const Game& game) {
    return speedFactor(game) < 1 || livesLifted(game) || game.assists.toggleThrust;
}

void noteAssists(Game& game) {
    Game::AssistMarks& m = game.assisted;
    m.speed = m.speed || speedFactor(game) < 1;
    m.lives = m.lives || livesLifted(game);
    m.thrust = m.thrust || game.assists.toggleThrust;
}

// The assists of now count as well as the marks: a level can be won before the ship's step.
bool keepsResults(const Game& game) { return game.ownLayouts && !game.assisted.any() && !assistsInPlay(game); }

bool achievementOpen(const Game& game, ach::Id id) {
    if (!game.ownLayouts) return false;
    // A slower game makes feats of speed and precision easier; finding things is untouched.
    // Infinite lives leave the deaths counted, and the unlimited mode already reaches the
    // ending; toggled thrust changes how the button is held, not what the ship can do.
    switch (id) {
        case ach::beatGameUnder10Minutes:
        case ach::noDeaths:
        case ach::noSlowMotion:
        case ach::yoloMainStages:
        case ach::under45Seconds:
            return !game.assisted.speed && speedFactor(game) == 1;
        default:
            return true;
    }
}

}  // namespace orb
