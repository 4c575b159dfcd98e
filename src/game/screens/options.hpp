#pragma once
namespace orb {
struct Game;
// Registers the options screen `options` and its touch variant `options_mobile`.
void registerOptions(Game& game);
}  // namespace orb
