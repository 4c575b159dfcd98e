#include "platform/mixer.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orb {

namespace {

constexpr double kRampSeconds = 0.005;       // a full-scale gain change is heard over 5 ms
constexpr double kStopFadeSeconds = 0.005;   // fade-out of an instance after stop()
constexpr std::size_t kReservedVoices = 64;  // instances held without reallocating
constexpr std::size_t kReservedSounds = 64;  // sound numbers held without reallocating
constexpr int kFixedShift = 32;              // fractional bits of instance positions
constexpr double kFixedScale = 4294967296.0; // 2^kFixedShift
// The output limiter: no sample of either side goes past the ceiling (-1.7 dBFS, which
// keeps the true peak between samples under -1 dBTP). When a sum would, the gain of both
// sides drops at once just enough, holds while the loud passage lasts and then comes back
// over a short while, so a busy moment is turned down instead of clipped, and the stereo
// picture stays where it was.
constexpr double kLimiterCeiling = 0.82;
constexpr double kLimiterHoldSeconds = 0.02;
constexpr double kLimiterReleaseSeconds = 0.15;  // from full reduction back to 1

// Moves value toward target by at most step.
double approach(double value, double target, double step) {
    if (value < target) return std::min(value + step, target);
    if (value > target) return std::max(value - step, target);
    return value;
}

// NaN, infinities and negative gains become 0; gains above 1 pass through, and the limiter deals
// with the louder sum.
double sanitizeGain(double gain) {
    if (!std::isfinite(gain) || gain < 0) return 0;
    return gain;
}

}  // namespace

Mixer::Mixer(Source source, int outputRate)
    : source_(std::move(source)),
      outputRate_(outputRate > 0 ? outputRate : kSampleRate),
      rampStep_(1.0 / (kRampSeconds * double(outputRate_))),
      stopSamples_(std::max(1, int(std::lround(kStopFadeSeconds * double(outputRate_))))),
      limiterHold_(int(std::lround(kLimiterHoldSeconds * double(outputRate_)))),
      limiterRelease_(1.0 / (kLimiterReleaseSeconds * double(outputRate_))) {
    sounds_.reserve(kReservedSounds);
    instances_.reserve(kReservedVoices);
    retired_.reserve(kReservedVoices);
}

// Adds a record with gain 1 on first use. Callers keep an index, not a pointer, since push_back
// may move the records; as none is ever removed, the indices in the instances stay valid.
std::size_t Mixer::soundIndex(int id) {
    for (std::size_t i = 0; i < sounds_.size(); ++i)
        if (sounds_[i].id == id) return i;
    SoundGain sound;
    sound.id = id;
    sounds_.push_back(sound);
    return sounds_.size() - 1;
}

const Mixer::SoundGain* Mixer::findSound(int id) const {
    for (const SoundGain& sound : sounds_)
        if (sound.id == id) return &sound;
    return nullptr;
}

// offset counts samples from the start of the current block, because fadeDone moves on just once
// per block. A fade from 1 to 0 over 1000 samples with 200 done gives 0.5 at offset 300. Past the
// end the value stays at fadeTo.
double Mixer::soundGainAt(const SoundGain& sound, std::int64_t offset) const {
    if (sound.fadeLength <= 0) return sound.gain;
    std::int64_t done = std::min(sound.fadeDone + offset, sound.fadeLength);
    return sound.fadeFrom + (sound.fadeTo - sound.fadeFrom) * double(done) / double(sound.fadeLength);
}

void Mixer::play(int id, bool loop) {
    std::shared_ptr<const Pcm> pcm = source_ ? source_(id) : nullptr;
    if (pcm == nullptr || pcm->size() == 0 || pcm->rate <= 0) return;
    Instance inst;
    inst.id = id;
    inst.sound = soundIndex(id);
    inst.length = pcm->size();
    inst.loop = loop;
    // Source samples per output sample in 32.32 fixed point: a 22050 Hz sound on a 44100 Hz output
    // steps by 2^31, half a sample.
    inst.step = (std::uint64_t(pcm->rate) << kFixedShift) / std::uint64_t(outputRate_);
    // Starting at the sound's present gain keeps the ramp from softening the attack.
    inst.applied = soundGainAt(sounds_[inst.sound], 0);
    inst.pcm = std::move(pcm);
    instances_.push_back(std::move(inst));
}

void Mixer::stop(int id) {
    for (Instance& inst : instances_) {
        // Instances already fading out are passed over, so a second stop() does not restart their
        // tail.
        if (inst.id != id || inst.stopping) continue;
        inst.stopping = true;
        inst.stopFrom = inst.applied;
        inst.tailLeft = stopSamples_;
        // Nothing heard yet, or silent already: no tail is needed.
        if (!inst.started || inst.applied == 0) inst.finished = true;
    }
    retire();
}

bool Mixer::isPlaying(int id) const {
    return std::any_of(instances_.begin(), instances_.end(),
                       [id](const Instance& inst) { return inst.id == id && !inst.stopping; });
}

void Mixer::setGain(int id, double gain) {
    gain = sanitizeGain(gain);
    SoundGain& sound = sounds_[soundIndex(id)];
    sound.gain = gain;
    sound.fadeLength = 0;
    sound.fadeDone = 0;
    // An instance that has not sounded yet takes the gain as its start, with no ramp.
    for (Instance& inst : instances_)
        if (inst.id == id && !inst.started && !inst.stopping) inst.applied = gain;
}

void Mixer::fadeGain(int id, double gain, double ms) {
    if (!isPlaying(id)) return;
    gain = sanitizeGain(gain);
    // Converts to output samples: 500 ms at 48000 Hz is 24000. A time that is not finite, not
    // positive or rounds to no samples sets the gain at once.
    std::int64_t length = std::isfinite(ms) ? std::llround(ms * double(outputRate_) / 1000.0) : 0;
    if (length <= 0) {
        setGain(id, gain);
        return;
    }
    SoundGain& sound = sounds_[soundIndex(id)];
    // Must be read before the fade fields are overwritten: a fade that replaces a running one then
    // carries on from the value reached, without a jump.
    sound.fadeFrom = soundGainAt(sound, 0);
    sound.gain = sound.fadeFrom;
    sound.fadeTo = gain;
    sound.fadeLength = length;
    sound.fadeDone = 0;
}

double Mixer::gainOf(int id) const {
    const SoundGain* sound = findSound(id);
    return sound ? soundGainAt(*sound, 0) : 1.0;
}

void Mixer::setMasterGain(double gain) { masterTarget_ = sanitizeGain(gain); }

std::vector<Mixer::Voice> Mixer::playing() const {
    std::vector<Voice> voices;
    for (const Instance& inst : instances_) {
        if (inst.stopping) continue;
        voices.push_back({inst.id, soundGainAt(sounds_[inst.sound], 0), inst.loop});
    }
    return voices;
}

void Mixer::render(float* interleavedStereo, int frames) {
    if (interleavedStereo == nullptr) {
        advance(frames);
        return;
    }
    process(interleavedStereo, frames);
}

void Mixer::advance(int frames) { process(nullptr, frames); }

void Mixer::process(float* out, int frames) {
    if (frames <= 0) return;
    // The mono sum is built in the left channel slots, then limited and copied to the right.
    if (out) std::fill(out, out + 2 * std::size_t(frames), 0.0f);
    // Has to come before the fades advance below, since each instance works out its gains from
    // fadeDone as it stood at the start of the block.
    for (Instance& inst : instances_) processInstance(inst, out, frames);
    retire();
    for (SoundGain& sound : sounds_) {
        if (sound.fadeLength <= 0) continue;
        sound.fadeDone += frames;
        if (sound.fadeDone >= sound.fadeLength) {
            sound.gain = sound.fadeTo;
            sound.fadeLength = 0;
            sound.fadeDone = 0;
        } else {
            sound.gain = soundGainAt(sound, 0);
        }
    }
    finishBlock(out, frames);
}

// Removes ended instances; their samples wait in retired_ for refreshSources, so the audio
// thread never frees them (past the reserve, the rare extra one is let go here).
void Mixer::retire() {
    // The capacity test keeps push_back from allocating. Samples that find no room stay in their
    // instance and are let go when it is erased.
    for (Instance& inst : instances_)
        if (inst.finished && inst.pcm && retired_.size() < retired_.capacity()) retired_.push_back(std::move(inst.pcm));
    std::erase_if(instances_, [](const Instance& inst) { return inst.finished; });
}

void Mixer::refreshSources(std::vector<std::shared_ptr<const Pcm>>& released) {
    for (auto& pcm : retired_) released.push_back(std::move(pcm));
    // clear() keeps the capacity, on which retire() depends to have room.
    retired_.clear();
    for (Instance& inst : instances_) {
        const SoundGain& sound = sounds_[inst.sound];
        // A target gain of 0 is not enough: applied may still be ramping down, and dropping the
        // samples then would cut it off audibly.
        const bool silentForGood = !inst.stopping && sound.gain == 0 && sound.fadeLength == 0 && inst.applied == 0;
        if (silentForGood) {
            if (inst.pcm) released.push_back(std::move(inst.pcm));
            continue;
        }
        if (inst.stopping || (inst.pcm && !inst.pcm->pending()) || !source_) continue;
        std::shared_ptr<const Pcm> pcm = source_(inst.id);
        // position and length were set up for the first Pcm, so a replacement of another size
        // cannot be taken over in mid-play.
        if (!pcm || pcm->pending() || pcm->size() != inst.length) continue;
        if (inst.pcm) released.push_back(std::move(inst.pcm));
        inst.pcm = std::move(pcm);
        inst.applied = 0;  // joins in with the short ramp, not at full gain mid-wave
    }
}

// Advancing without output (a headless run, a muted device) while an instance holds its gain
// (no fade, no ramp left, not stopping): every sample only steps the position, so the whole
// block is one step, with the loop's wrap or the end worked out in whole numbers. False,
// changing nothing, where a sample at a time is needed.
bool Mixer::advanceSteady(Instance& inst, int frames) const {
    const SoundGain& sound = sounds_[inst.sound];
    if (inst.finished || inst.stopping || sound.fadeLength > 0 || inst.applied != sound.gain || inst.step == 0 ||
        inst.length == 0)
        return false;
    const std::uint64_t length = std::uint64_t(inst.length) << kFixedShift;
    constexpr std::uint64_t kRoom = std::uint64_t(1) << 62;  // far from wrapping around
    if (inst.position >= kRoom || inst.step > (kRoom - inst.position) / std::uint64_t(frames)) return false;
    const std::uint64_t reached = inst.position + std::uint64_t(frames) * inst.step;
    inst.started = true;
    if (inst.loop) {
        if (reached >= length) inst.position = reached % length;
        else inst.position = reached;
        return true;
    }
    if (reached < length) {
        inst.position = reached;
        return true;
    }
    // The sample at which the position first reaches the end.
    const std::uint64_t steps = inst.position >= length ? 1 : (length - inst.position + inst.step - 1) / inst.step;
    inst.position += std::max<std::uint64_t>(steps, 1) * inst.step;
    inst.finished = true;
    return true;
}

void Mixer::processInstance(Instance& inst, float* out, int frames) const {
    if (!out && advanceSteady(inst, frames)) return;
    const Pcm* samplesOrNull = inst.pcm && !inst.pcm->pending() ? inst.pcm.get() : nullptr;
    const std::uint64_t length = std::uint64_t(inst.length) << kFixedShift;
    const SoundGain& sound = sounds_[inst.sound];
    for (int n = 0; n < frames && !inst.finished; ++n) {
        if (inst.stopping) {
            --inst.tailLeft;
            inst.applied = inst.stopFrom * double(inst.tailLeft) / double(stopSamples_);
            if (inst.tailLeft <= 0) inst.finished = true;
        } else {
            inst.applied = approach(inst.applied, soundGainAt(sound, n), rampStep_);
        }
        if (out && samplesOrNull) {
            const Pcm& samples = *samplesOrNull;
            std::size_t index = std::size_t(inst.position >> kFixedShift);
            std::uint64_t fraction = inst.position & ((std::uint64_t(1) << kFixedShift) - 1);
            std::size_t nextIndex = index + 1;
            const bool hasNext = nextIndex < samples.size() || inst.loop;
            if (nextIndex >= samples.size()) nextIndex = 0;
            for (int c = 0; c < 2; ++c) {
                double value = samples.at(index, c);
                if (fraction != 0) {
                    double next = hasNext ? samples.at(nextIndex, c) : 0.0;
                    value += (next - value) * (double(fraction) / kFixedScale);
                }
                out[2 * n + c] += float(value * inst.applied);
            }
        }
        inst.started = true;
        inst.position += inst.step;
        if (inst.position >= length) {
            if (inst.loop) inst.position %= length;
            else inst.finished = true;
        }
    }
}

void Mixer::finishBlock(float* out, int frames) {
    if (!out && masterApplied_ == masterTarget_) return;  // nothing would change
    for (int n = 0; n < frames; ++n) {
        masterApplied_ = approach(masterApplied_, masterTarget_, rampStep_);
        if (!out) continue;
        const double left = double(out[2 * n]) * masterApplied_;
        const double right = double(out[2 * n + 1]) * masterApplied_;
        const double peak = std::max(std::fabs(left), std::fabs(right));
        const double needed = peak > kLimiterCeiling ? kLimiterCeiling / peak : 1.0;
        if (needed < limiterGain_) {
            limiterGain_ = needed;
            limiterHoldLeft_ = limiterHold_;
        } else if (limiterHoldLeft_ > 0) {
            --limiterHoldLeft_;
        } else {
            limiterGain_ = std::min({1.0, needed, limiterGain_ + limiterRelease_});
        }
        out[2 * n] = float(left * limiterGain_);
        out[2 * n + 1] = float(right * limiterGain_);
    }
}

}  // namespace orb
