#pragma once
// The audio service over our mixer, for runs without a sound device: sound time moves on
// by one frame per game frame, so what plays and every fade follow the frames exactly.
#include "platform/mixer.hpp"
#include "platform/services.hpp"

namespace orb {

class MixerAudio : public AudioService {
public:
    explicit MixerAudio(Mixer& mixer) : mixer_(mixer) {}
    void play(int sound, bool loop) override { mixer_.play(sound, loop); }
    void stop(int sound) override { mixer_.stop(sound); }
    bool isPlaying(int sound) const override { return mixer_.isPlaying(sound); }
    void setGain(int sound, double gain) override { mixer_.setGain(sound, gain); }
    void fadeGain(int sound, double gain, double ms) override { mixer_.fadeGain(sound, gain, ms); }
    std::vector<PlayingSound> playing() const override {
        std::vector<PlayingSound> out;
        for (const auto& v : mixer_.playing()) out.push_back({v.id, v.gain, v.loop});
        return out;
    }
    void advanceFrame(double fps) override {
        if (fps > 0) mixer_.advance(int(mixer_.outputRate() / fps + 0.5));
    }

private:
    Mixer& mixer_;
};

}  // namespace orb
