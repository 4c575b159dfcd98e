#pragma once
// The game's software mixer: plays numbered sounds once or looping, each sound number with
// its own gain and fades, and mixes them into interleaved stereo float samples. A mono
// sound sounds in the centre (the same in both channels); a stereo one keeps its sides.
//
// Time is counted in output samples only, so render() and advance() make exactly the same
// state changes: a headless run that calls advance(735) per frame sees sounds end and fades
// progress on the same samples as a windowed run that renders them.
//
// Not thread-safe by itself: the caller keeps the mixer under its own lock and calls
// render() from the audio callback. render() never allocates and never frees samples.
//
// Sources may hand out a Pcm that is still pending (silence of the right length) and may
// drop what they no longer want: refreshSources() lets a silent instance let go of its
// samples and an audible one without samples take them again, its position kept.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/pcm.hpp"

namespace orb {

class Mixer {
public:
    // Returns the audio for a sound number, or nullptr if there is none. A returned Pcm
    // never changes; the mixer holds it while an instance plays it.
    using Source = std::function<std::shared_ptr<const Pcm>(int id)>;

    explicit Mixer(Source source, int outputRate = kSampleRate);

    // Starts a new instance of id at the sound's present gain (1 until set). A source that
    // gives nothing or an empty Pcm makes this a no-op.
    void play(int id, bool loop);
    // Every playing instance of id stops at once for isPlaying() and playing(); each still
    // sounds a short fade-out so the cut does not click.
    void stop(int id);
    bool isPlaying(int id) const;
    // Sets the gain of id now (cancelling a fade) for its playing and later instances.
    // Heard with a short ramp so the change does not click.
    void setGain(int id, double gain);
    // Linear fade of id's gain from its present value to gain over ms milliseconds of output
    // time. Does nothing while id is not playing.
    void fadeGain(int id, double gain, double ms);
    // Present gain of id (1 for a sound never set).
    double gainOf(int id) const;

    // Mixes frames stereo frames into interleavedStereo (2 * frames floats) and advances time.
    // The sum is limited under -1.7 dBFS: a louder moment turns the whole mix down briefly.
    void render(float* interleavedStereo, int frames);
    // Advances time by frames output samples with the same state changes as render().
    void advance(int frames);

    struct Voice {
        int id;
        double gain;
        bool loop;
    };
    // One entry per playing instance, in start order (instances fading out after stop() are
    // not listed).
    std::vector<Voice> playing() const;

    // For the thread that owns the game, under the caller's lock: instances silent for good
    // (gain 0, no fade) hand their samples to `released`, as do instances that ended;
    // audible instances without samples ask the source again and take them once they are
    // made. The caller lets `released` go after its lock, so no samples are freed under it.
    void refreshSources(std::vector<std::shared_ptr<const Pcm>>& released);

    void setMasterGain(double gain);
    int outputRate() const { return outputRate_; }

private:
    // Gain of one sound number: set at once or fading linearly over a number of samples.
    struct SoundGain {
        int id = 0;
        double gain = 1;
        double fadeFrom = 1;
        double fadeTo = 1;
        std::int64_t fadeLength = 0;  // samples; 0 = no fade running
        std::int64_t fadeDone = 0;    // samples of the fade already passed
    };
    // One playing instance. Position is in source frames, 32.32 fixed point.
    struct Instance {
        int id = 0;
        std::size_t sound = 0;  // index into sounds_
        std::shared_ptr<const Pcm> pcm;  // null or pending: silent, the position still moves
        std::size_t length = 0;          // frames of the sound
        bool loop = false;
        bool started = false;   // has produced (or skipped) at least one sample
        bool stopping = false;  // stop() was called: fading out, no longer reported
        bool finished = false;  // to be removed at the end of the block
        std::uint64_t position = 0;
        std::uint64_t step = 0;
        double applied = 0;     // gain heard now; follows the sound's gain with a short ramp
        double stopFrom = 0;    // applied gain when stop() was called
        int tailLeft = 0;       // samples of the stop fade still to sound
    };

    void process(float* out, int frames);
    void retire();
    void processInstance(Instance& inst, float* out, int frames) const;
    bool advanceSteady(Instance& inst, int frames) const;
    void finishBlock(float* out, int frames);
    double soundGainAt(const SoundGain& sound, std::int64_t offset) const;
    std::size_t soundIndex(int id);
    const SoundGain* findSound(int id) const;

    Source source_;
    int outputRate_;
    double rampStep_;   // largest change of an instance's gain per sample
    int stopSamples_;   // length of the fade-out after stop()
    std::vector<SoundGain> sounds_;
    std::vector<Instance> instances_;
    std::vector<std::shared_ptr<const Pcm>> retired_;  // of instances that ended, for refreshSources
    double masterTarget_ = 1;
    double masterApplied_ = 1;
    int limiterHold_;          // samples the limiter holds its gain after a peak
    double limiterRelease_;    // its gain's largest rise per sample
    double limiterGain_ = 1;
    int limiterHoldLeft_ = 0;
};

}  // namespace orb
