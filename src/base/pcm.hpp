#pragma once
// Mono PCM: every synthesized sound and music track is made in src/art as float samples
// and mixed in src/platform. Long music tracks are kept as 16-bit samples instead
// (`compact`, with `samples` empty), half the memory. A track still being made is given as
// a Pcm without samples whose `pendingLength` says how long it will be.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/sounds.hpp"  // kSampleRate

namespace orb {

struct Pcm {
    std::vector<float> samples;
    int rate = kSampleRate;  // samples per second
    std::vector<std::int16_t> compact;
    std::size_t pendingLength = 0;

    bool pending() const { return samples.empty() && compact.empty() && pendingLength > 0; }
    std::size_t size() const { return !samples.empty() ? samples.size() : !compact.empty() ? compact.size() : pendingLength; }
    // Not for a pending Pcm.
    double at(std::size_t i) const { return samples.empty() ? compact[i] * (1.0 / 32767) : samples[i]; }
    // Moves the samples to 16-bit form, clamped to [-1, 1] and rounded to the nearest step.
    void makeCompact() {
        compact.resize(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i)
            compact[i] = std::int16_t(std::lround(std::clamp(double(samples[i]), -1.0, 1.0) * 32767));
        std::vector<float>().swap(samples);
    }
};

}  // namespace orb
