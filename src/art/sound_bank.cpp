#include "art/sound_bank.hpp"

#include "art/music_synth.hpp"
#include "art/sound_synth.hpp"

namespace orb {

namespace {
constexpr std::size_t kSilentLoopSamples = kSampleRate;  // one second
}

const Pcm* SoundBank::get(int id) {
    {
        std::lock_guard lock(mutex_);
        auto it = made_.find(id);
        if (it != made_.end()) return it->second.get();
    }
    // Made outside the lock; if both threads make the same sound, the first one stored wins
    // (they are identical).
    std::unique_ptr<Pcm> pcm;
    if (isSoundNumber(id))
        pcm = std::make_unique<Pcm>(synthesizeSound(id));
    else if (isMusicTrack(id) && silentMusic_)
        pcm = std::make_unique<Pcm>(Pcm{std::vector<float>(kSilentLoopSamples, 0.0f), kSampleRate, {}});
    else if (isMusicTrack(id)) {
        // Tracks run to minutes: 16-bit samples halve what the ten of them hold.
        pcm = std::make_unique<Pcm>(synthesizeMusic(id));
        pcm->makeCompact();
    }
    std::lock_guard lock(mutex_);
    auto [it, inserted] = made_.try_emplace(id, std::move(pcm));
    return it->second.get();
}

void SoundBank::makeAll(const std::atomic<bool>& stop) {
    for (int id = 0; id <= kHighestSoundNumber && !stop; ++id) get(id);
}

}  // namespace orb
