#pragma once
// Sound effects of the game, synthesized by number. Every effect is short, starts and ends
// exactly at zero and peaks below 0.9; the engine sound (snd::engine) is a seamless loop.
// Synthesis is deterministic: the same number gives the same samples on every call.
#include <vector>

#include "base/pcm.hpp"
#include "base/sounds.hpp"

namespace orb {

// True for every effect number (1 … 8, 17, 18, 22 … 28) and for the engine loop.
bool isSoundNumber(int id);
// Every effect number and the engine loop's, from the smallest, as the synthesizer's table has them.
std::vector<int> effectNumbers();
// The effect's samples; an empty Pcm for a number that is not an effect.
Pcm synthesizeSound(int id);

}  // namespace orb
