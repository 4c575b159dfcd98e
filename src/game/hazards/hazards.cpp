#include "game/hazards/hazards.hpp"

namespace orb {

void registerHazards(Game&) {}

}  // namespace orb
