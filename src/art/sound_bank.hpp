#pragma once
// Synthesized sounds and tracks by number, made on first use and kept.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "base/pcm.hpp"

namespace orb {

// Safe to use from two threads: the windowed game warms it up in the background while the
// game thread may ask for a sound at the same time. A made sound never moves or changes.
class SoundBank {
public:
    // Runs without a sound device hear nothing, so they may take music tracks as silent
    // loops: what plays, at what gain and looping shows the same, at a fraction of the work.
    // Effects are always made for real, since their length decides when they end.
    explicit SoundBank(bool silentMusic = false) : silentMusic_(silentMusic) {}
    // nullptr for a number that names no sound or track.
    const Pcm* get(int id);
    // Makes every sound and track, stopping early once `stop` turns true.
    void makeAll(const std::atomic<bool>& stop);

private:
    bool silentMusic_;
    std::mutex mutex_;
    std::map<int, std::unique_ptr<Pcm>> made_;
};

}  // namespace orb
