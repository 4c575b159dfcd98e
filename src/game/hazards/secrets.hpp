#pragma once
namespace orb {
struct Game;
// The optional secret pickups and the gate they open in level11.
void registerSecretCollectible(Game& game);
void registerSecretGate(Game& game);
// The finale: one ghost of the ship for every death of the run, and its single pickup.
void registerFinale(Game& game);
}  // namespace orb
