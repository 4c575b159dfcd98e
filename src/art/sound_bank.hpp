#pragma once
// Synthesized sounds and tracks by number, made on first use and kept.
#include <map>
#include <memory>

#include "platform/mixer.hpp"

namespace orb {

class SoundBank {
public:
    // nullptr for a number that names no sound or track.
    const Pcm* get(int id);
    // Makes every sound and track now (a background warm-up of the windowed game).
    void makeAll();

private:
    std::map<int, std::unique_ptr<Pcm>> made_;
};

}  // namespace orb
