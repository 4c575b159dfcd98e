/*
 * Supplies the parts that sound routines run one sample at a time (waveforms, noise, filters,
 * envelopes, pitch sweeps) and the passes that level and fade a finished buffer. Oscillators,
 * noise, filters and glides carry state between calls, so each voice needs its own object, called
 * once per sample in order. Envelope levels depend on the sample index instead and can be read in
 * any order.
 */
#include "art/synth_tools.hpp"

#include <algorithm>
#include <cmath>

namespace orb::synth {

namespace {

constexpr double kMaxCutoffRatio = 0.45;  // filter cutoffs are kept below this share of the rate
constexpr double kMinCutoffHz = 1.0;
constexpr std::uint32_t kFallbackSeed = 0x9E3779B9u;  // xorshift must not start at 0

// Correction for a unit jump of a band-limited step at phase t (polyBLEP).
double polyBlep(double t, double step) {
    if (step <= 0) return 0;
    if (t < step) {
        // Just after the jump the correction climbs from -1 to 0; just before it, the branch below
        // climbs from 0 to 1. A saw therefore passes through 0 at the wrap instead of leaping from
        // 1 to -1.
        double x = t / step;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - step) {
        double x = (t - 1.0) / step;
        return x * x + x + x + 1.0;
    }
    return 0;
}

// phase - floor(phase), without a library call on the hot path.
double fraction(double phase) {
    // The cast truncates toward zero, so a negative phase needs one more step down: -0.25 gives 0,
    // then -1, and the result is 0.75.
    double whole = double(std::int64_t(phase));
    if (whole > phase) whole -= 1.0;
    return phase - whole;
}

// Taylor coefficients of the sine, as multiplications.
constexpr double kSin3 = 1.0 / 6.0;
constexpr double kSin5 = 1.0 / 20.0;
constexpr double kSin7 = 1.0 / 42.0;
constexpr double kSin9 = 1.0 / 72.0;
constexpr double kSin11 = 1.0 / 110.0;

// The upper bound keeps the tangent in StateVariableFilter::tune() finite, as it would blow up at
// half the sample rate.
double clampCutoff(double hz) {
    return std::clamp(hz, kMinCutoffHz, kMaxCutoffRatio * double(kSampleRate));
}

}  // namespace

int samplesFor(double seconds) { return int(std::lround(seconds * double(kSampleRate))); }

double midiToHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

namespace {

// Waveforms of a phase already in [0, 1).
double sineAt(double x) {
    // Taylor series on a quarter wave: error below 1e-7, and much cheaper than std::sin.
    if (x > 0.75) x -= 1.0;
    else if (x > 0.25) x = 0.5 - x;
    // Folding has left x within a quarter cycle of 0 at the same sine value: 0.4 became 0.1, and
    // 0.9 became -0.1.
    double y = 2.0 * kPi * x;
    double y2 = y * y;
    return y * (1.0 - y2 * kSin3 * (1.0 - y2 * kSin5 * (1.0 - y2 * kSin7 * (1.0 - y2 * kSin9 * (1.0 - y2 * kSin11)))));
}

double triangleAt(double x) { return x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x; }

double sawAt(double x, double step) { return 2.0 * x - 1.0 - polyBlep(x, step); }

double pulseAt(double x, double step, double duty) {
    // At duty 0.25 the raw levels average -0.5, so the centred wave swings between 1.5 and -0.5,
    // beyond the usual range of 1.
    double value = x < duty ? 1.0 : -1.0;
    value += polyBlep(x, step);
    // Shifting by the duty puts the falling edge at phase 0, where the same correction applies
    // with its sign reversed.
    double shifted = x - duty;
    if (shifted < 0) shifted += 1.0;
    value -= polyBlep(shifted, step);
    // Remove the offset of an uneven duty so the wave stays centred on zero.
    return value - (2.0 * duty - 1.0);
}

}  // namespace

// Phase counts cycles, not radians.
double sineWave(double phase) { return sineAt(fraction(phase)); }
double triangleWave(double phase) { return triangleAt(fraction(phase)); }

// The phase advances after the value is taken, so pitch can change on every call without a break
// in the wave.
double Oscillator::next(Wave wave, double hz, double duty) {
    double step = hz / double(kSampleRate);
    double value = 0;
    switch (wave) {
        case Wave::Sine: value = sineAt(phase); break;
        case Wave::Triangle: value = triangleAt(phase); break;
        case Wave::Saw: value = sawAt(phase, step); break;
        case Wave::Pulse: value = pulseAt(phase, step, duty); break;
    }
    phase += step;
    if (phase >= 1.0 || phase < 0.0) phase = fraction(phase);
    return value;
}

Noise::Noise(std::uint32_t seed) : state_(seed != 0 ? seed : kFallbackSeed) {}

// These shifts never turn a nonzero state into 0, which would repeat forever.
std::uint32_t Noise::nextBits() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

double Noise::next() { return double(nextBits()) / 2147483648.0 - 1.0; }

void OnePoleLowpass::setCutoff(double cutoffHz) {
    double w = 2.0 * kPi * clampCutoff(cutoffHz) / double(kSampleRate);
    a_ = w / (1.0 + w);
}

// Only coefficients change here; the integrator state stays, so a filter can be retuned in
// mid-sound, as slowWhoosh() does.
void StateVariableFilter::tune(double cutoffHz, double q) {
    double g = std::tan(kPi * clampCutoff(cutoffHz) / double(kSampleRate));
    k_ = 1.0 / std::max(q, 0.05);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

StateVariableFilter::Out StateVariableFilter::process(double x) {
    double v3 = x - ic2_;
    double v1 = a1_ * ic1_ + a2_ * v3;
    double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // Both integrators move on only after v1 and v2 have been computed from their old values.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
}

namespace {

// Level while the gate is held.
double heldLevel(const Adsr& env, double t) {
    double attack = std::max(env.attackS, 1.0 / double(kSampleRate));
    if (t < attack) return t / attack;
    double d = t - attack;
    if (env.decayS <= 0 || d >= env.decayS) return env.sustain;
    double rest = 1.0 - d / env.decayS;
    // The squared term falls fast, then eases in: with sustain 0.65, halfway through the decay the
    // level is 0.65 + 0.35 * 0.25 = 0.7375.
    return env.sustain + (1.0 - env.sustain) * rest * rest;
}

}  // namespace

double adsrLevel(const Adsr& env, long n, long gateSamples) {
    double rate = double(kSampleRate);
    if (n < 0) return 0;
    if (n < gateSamples) return heldLevel(env, double(n) / rate);
    double releaseSamples = std::max(env.releaseS * rate, 1.0);
    double r = double(n - gateSamples) / releaseSamples;
    if (r >= 1.0) return 0;
    double fall = 1.0 - r;
    // Release starts from the level reached when the gate closed, even in mid-attack, so short
    // notes don't jump.
    return heldLevel(env, double(gateSamples) / rate) * fall * fall;
}

long adsrLength(const Adsr& env, long gateSamples) {
    return gateSamples + std::max(1L, long(std::lround(env.releaseS * double(kSampleRate))));
}

// Follows the curve of adsrLevel() with stages rounded to whole samples and the divisions done
// once, up front.
NoteEnvelope::NoteEnvelope(const Adsr& env, long gateSamples)
    : sustain_(env.sustain),
      attack_(std::max(1L, long(std::lround(env.attackS * double(kSampleRate))))),
      decay_(std::max(0L, long(std::lround(env.decayS * double(kSampleRate))))),
      gate_(std::max(0L, gateSamples)),
      length_(adsrLength(env, gateSamples)),
      perAttack_(1.0 / double(attack_)),
      perDecay_(decay_ > 0 ? 1.0 / double(decay_) : 0.0),
      perRelease_(1.0 / double(length_ - gate_)),
      gateLevel_(0) {
    // held() reads the stage lengths and factors, so this waits until they are set.
    gateLevel_ = held(gate_);
}

double NoteEnvelope::held(long n) const {
    if (n < attack_) return double(n) * perAttack_;
    long d = n - attack_;
    if (d >= decay_) return sustain_;
    double rest = 1.0 - double(d) * perDecay_;
    return sustain_ + (1.0 - sustain_) * rest * rest;
}

double NoteEnvelope::at(long n) const {
    if (n < 0 || n >= length_) return 0;
    if (n < gate_) return held(n);
    double fall = 1.0 - double(n - gate_) * perRelease_;
    return gateLevel_ * fall * fall;
}

// Each sample multiplies by the same ratio, giving an even sweep in pitch: 400 to 100 over 2
// samples yields 400, 200, then 100 from there on. If either end is not positive, the value holds
// at the start, then switches to the target.
Glide::Glide(double from, double to, long samples)
    : value_(from),
      factor_(samples > 0 && from > 0 && to > 0 ? std::pow(to / from, 1.0 / double(samples)) : 1.0),
      to_(to),
      left_(std::max(0L, samples)) {}

double Glide::next() {
    double value = left_ > 0 ? value_ : to_;
    if (left_ > 0) {
        value_ *= factor_;
        --left_;
    }
    return value;
}

// Multiplying by this once per sample leaves 1/e, about 37%, after the given time; a time of 0
// silences everything after the first sample.
double decayFactor(double seconds) {
    if (seconds <= 0) return 0;
    return std::exp(-1.0 / (seconds * double(kSampleRate)));
}

void fadeEdges(std::vector<float>& samples, int attackSamples, int releaseSamples) {
    int count = int(samples.size());
    // Must come before the clamps, whose lower bound of 1 would exceed an upper bound of 0.
    if (count == 0) return;
    attackSamples = std::clamp(attackSamples, 1, count);
    releaseSamples = std::clamp(releaseSamples, 1, count);
    for (int i = 0; i < attackSamples; ++i)
        samples[std::size_t(i)] *= float(double(i) / double(attackSamples));
    // Index 0 is the last sample, which becomes exactly zero; the minimum length of 1 ensures this
    // even when no fade is asked for.
    for (int i = 0; i < releaseSamples; ++i)
        samples[std::size_t(count - 1 - i)] *= float(double(i) / double(releaseSamples));
}

double peakOf(const std::vector<float>& samples) {
    double peak = 0;
    for (float s : samples) peak = std::max(peak, double(std::fabs(s)));
    return peak;
}

void normalizePeak(std::vector<float>& samples, double target) {
    double peak = peakOf(samples);
    // A silent or empty buffer stays as it is, since scaling it would divide by zero.
    if (peak <= 0) return;
    float scale = float(target / peak);
    for (float& s : samples) s *= scale;
}

}  // namespace orb::synth
