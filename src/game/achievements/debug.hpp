#pragma once
namespace orb {
struct Game;
struct InputActions;
// The two debug keys, once per frame from the controller's final overlay pass: F10 shows or
// hides the level HUD; Shift+K+J held with P pressed resets the store's stats and
// achievements (the flags and runs.runs stay as they are). Refreshes the menu actions first.
void debug(Game& game, InputActions& a);
}  // namespace orb
