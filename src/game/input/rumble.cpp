#include "game/input/rumble.hpp"

#include "game/core/game.hpp"
#include "game/core/settings.hpp"

namespace orb {

namespace {
constexpr double kDeathRumbleStrength = 0.75;  // of the motors' full speed
constexpr int kDeathRumbleMs = 400;            // about as long as the explosion's flash
}  // namespace

void deathRumble(Game& game) {
    // The setting is read only when a pad could carry it out.
    if (!game.input().anyPadConnected() || !deathRumbleOn(game)) return;
    game.input().requestRumble({kDeathRumbleStrength, kDeathRumbleMs});
}

}  // namespace orb
