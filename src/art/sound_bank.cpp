#include "art/sound_bank.hpp"

#include "art/music_synth.hpp"
#include "art/sound_synth.hpp"

namespace orb {

namespace {
constexpr int kHighestNumber = 40;
}

const Pcm* SoundBank::get(int id) {
    auto it = made_.find(id);
    if (it != made_.end()) return it->second.get();
    std::unique_ptr<Pcm> pcm;
    if (isSoundNumber(id))
        pcm = std::make_unique<Pcm>(synthesizeSound(id));
    else if (isMusicTrack(id))
        pcm = std::make_unique<Pcm>(synthesizeMusic(id));
    const Pcm* result = pcm.get();
    made_[id] = std::move(pcm);
    return result;
}

void SoundBank::makeAll() {
    for (int id = 0; id <= kHighestNumber; ++id) get(id);
}

}  // namespace orb
