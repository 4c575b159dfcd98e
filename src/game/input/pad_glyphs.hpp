#pragma once
// What the screens call a pad's buttons.
#include <string>

namespace orb {

struct Game;

// A pad button's short name ("A", "RB", "D-Up"); "-" for none.
std::string padButtonLabel(const Game& game, int button);

}  // namespace orb
