#pragma once
// Music tracks of the game, synthesized by number: 10 … 15 (levels), 16 (menus) and 19, 20,
// 21 (special levels). Each is a looping piece of 30 s or more whose last sample leads
// seamlessly into its first, peaking below 0.8. Deterministic: the same number gives the
// same samples on every call.
#include <vector>

#include "base/pcm.hpp"
#include "base/sounds.hpp"

namespace orb {

bool isMusicTrack(int id);
// Every track number, from the smallest, as the synthesizer's table has them.
std::vector<int> musicTrackNumbers();
// The track's samples; an empty Pcm for a number that is not a track.
Pcm synthesizeMusic(int id);
// The same samples in 16-bit form (as Pcm::makeCompact would leave them), made without the
// whole track held as floats; an empty Pcm for a number that is not a track.
Pcm synthesizeCompactMusic(int id);
// How many samples synthesizeMusic(id) gives, without making them; 0 for a non-track.
std::size_t musicTrackSamples(int id);

}  // namespace orb
