#pragma once
// PCM, mono or interleaved stereo: every synthesized sound and music track is made in
// src/art as float samples and mixed in src/platform. Effects are mono (the mixer plays
// them in the centre), music is stereo. Long music tracks are kept as 16-bit samples
// instead (`compact`, with `samples` empty), half the memory. A track still being made is
// given as a Pcm without samples whose `pendingLength` says how many frames it will hold.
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
    int channels = 1;  // 1 mono, 2 interleaved stereo (left first)

    bool pending() const { return samples.empty() && compact.empty() && pendingLength > 0; }
    // Frames: one sample per channel each.
    std::size_t size() const {
        const std::size_t width = channels == 2 ? 2 : 1;
        return !samples.empty() ? samples.size() / width : !compact.empty() ? compact.size() / width : pendingLength;
    }
    // The sample of frame i in channel c (a mono sound has the same in both); not for a
    // pending Pcm.
    double at(std::size_t i, int c = 0) const {
        const std::size_t index = channels == 2 ? 2 * i + (c == 1 ? 1 : 0) : i;
        return samples.empty() ? compact[index] * (1.0 / 32767) : samples[index];
    }
    // A sample's 16-bit form: clamped to [-1, 1] and rounded to the nearest step.
    static std::int16_t compactOf(float v) { return std::int16_t(std::lround(std::clamp(double(v), -1.0, 1.0) * 32767)); }
    // Moves the samples to 16-bit form.
    void makeCompact() {
        compact.resize(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) compact[i] = compactOf(samples[i]);
        std::vector<float>().swap(samples);
    }
};

}  // namespace orb
