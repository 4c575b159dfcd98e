#pragma once
// Mono float PCM: the form of every synthesized sound and music track, made in src/art
// and mixed in src/platform.
#include <vector>

#include "base/sounds.hpp"  // kSampleRate

namespace orb {

struct Pcm {
    std::vector<float> samples;
    int rate = kSampleRate;  // samples per second
};

}  // namespace orb
