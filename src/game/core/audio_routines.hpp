#pragma once
namespace orb {
struct Game;
// The engine loop of the ship.
constexpr int kSndEngine = 9;
// Plays effect s once, cutting off an earlier instance of it.
void playSound(Game& game, int s);
// Switches the music to track t with a 500 ms fade of the old one; tracks are never stopped.
void playMusic(Game& game, int t);
// The same without the fade, gated by musEnable instead of the music volume.
void playMusic_fast(Game& game, int t);
}  // namespace orb
