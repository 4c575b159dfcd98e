#pragma once
// Building blocks shared by the effect and music synthesizers: oscillators, envelopes,
// filters and a small deterministic noise source. Everything works on mono samples at
// kSampleRate and depends only on its inputs, so every render repeats bit for bit.
#include <cstdint>
#include <vector>

#include "base/math.hpp"
#include "base/sounds.hpp"  // kSampleRate

namespace orb::synth {


int samplesFor(double seconds);
double midiToHz(double midiNote);

// Waveforms of a phase given in cycles (any real; only the fraction counts), range [-1, 1].
double sineWave(double phase);
double triangleWave(double phase);

enum class Wave { Sine, Triangle, Saw, Pulse };

// An oscillator that keeps its phase from sample to sample, so its pitch may glide. Its saw
// and pulse round off their jumps (polyBLEP), which keeps high notes from sounding gritty.
struct Oscillator {
    double phase = 0;  // cycles, kept in [0, 1)
    double next(Wave wave, double hz, double duty = 0.5);
};

// Small xorshift generator: the same seed always gives the same noise.
class Noise {
public:
    explicit Noise(std::uint32_t seed);
    std::uint32_t nextBits();
    double next();  // uniform in [-1, 1)

private:
    std::uint32_t state_;
};

// One-pole low-pass. Set the cutoff once and process, or pass a cutoff with every sample
// for a sweep (slower: the coefficient is worked out again each time).
class OnePoleLowpass {
public:
    void setCutoff(double cutoffHz);
    double process(double x) { return z_ += a_ * (x - z_); }
    double process(double x, double cutoffHz) {
        setCutoff(cutoffHz);
        return process(x);
    }

private:
    double a_ = 1;
    double z_ = 0;
};

class OnePoleHighpass {
public:
    void setCutoff(double cutoffHz) { low_.setCutoff(cutoffHz); }
    double process(double x) { return x - low_.process(x); }
    double process(double x, double cutoffHz) { return x - low_.process(x, cutoffHz); }

private:
    OnePoleLowpass low_;
};

// Resonant state-variable filter (trapezoidal form): low, band and high outputs at once.
class StateVariableFilter {
public:
    struct Out {
        double low;
        double band;
        double high;
    };
    // q: 0.5 gentle … 10 sharp. Call again whenever the cutoff moves.
    void tune(double cutoffHz, double q);
    Out process(double x);

private:
    double k_ = 2;
    double a1_ = 0;
    double a2_ = 0;
    double a3_ = 0;
    double ic1_ = 0;
    double ic2_ = 0;
};

// Attack and release are linear ramps, the decay a quick curve down to the sustain level.
struct Adsr {
    double attackS = 0.005;
    double decayS = 0.1;
    double sustain = 0.7;  // 0 … 1
    double releaseS = 0.05;
};
// Level of the envelope at sample n of a note whose gate is held for gateSamples.
double adsrLevel(const Adsr& env, long n, long gateSamples);
// Samples from the start of the note until its release has ended.
long adsrLength(const Adsr& env, long gateSamples);

// The same envelope for one note, with its divisions worked out once: for long notes.
class NoteEnvelope {
public:
    NoteEnvelope(const Adsr& env, long gateSamples);
    double at(long n) const;
    long length() const { return length_; }

private:
    double held(long n) const;
    double sustain_;
    long attack_;
    long decay_;
    long gate_;
    long length_;
    double perAttack_;
    double perDecay_;
    double perRelease_;
    double gateLevel_;
};

// An exponential glide (of a pitch or a cutoff) from one value to another over a number of
// samples; it stays at the end value afterwards.
class Glide {
public:
    Glide(double from, double to, long samples);
    double next();  // the value at this sample, then one sample on

private:
    double value_;
    double factor_;
    double to_;
    long left_;
};

// Per-sample factor that makes a level fall to 1/e in the given time.
double decayFactor(double seconds);

// Ramps the first and last samples so the sound starts and ends exactly at zero.
void fadeEdges(std::vector<float>& samples, int attackSamples, int releaseSamples);
double peakOf(const std::vector<float>& samples);
// Scales the samples so their largest magnitude is target (silence stays silent).
void normalizePeak(std::vector<float>& samples, double target);

}  // namespace orb::synth
