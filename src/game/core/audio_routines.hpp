#pragma once
// The three routines that play every effect and music track (the engine loop aside, which
// the ship drives itself).
#include <string>
#include <vector>

#include "base/sounds.hpp"

namespace orb {
struct Game;
// Plays effect s once, cutting off an earlier instance of it.
void playSound(Game& game, snd::Sound s);
// Switches the music to track t with a 500 ms fade of the old one; tracks are never stopped.
void playMusic(Game& game, int t);
// The same without the fade, gated by musEnable instead of the music volume.
void playMusic_fast(Game& game, int t);
// The track the current room asks for on creation (its row, or its room file where the row
// lets the file choose); track::keep for none.
int roomTrack(Game& game);
// The room-file statement `music TRACK` or `music keep`: "" when the words after `music` are
// one of these, else the expected form.
std::string checkMusicStatement(const std::vector<std::string>& words);
}  // namespace orb
