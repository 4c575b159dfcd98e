#include "art/sound_synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "art/loudness.hpp"
#include "art/synth_tools.hpp"

namespace orb {

namespace {

using synth::Adsr;
using synth::Noise;
using synth::Oscillator;
using synth::Wave;
using synth::midiToHz;
using synth::samplesFor;

// Each effect is made at this peak, then set to its row's loudness (synthesizeSound).
constexpr double kWorkingPeak = 0.5;
// No effect's sample is louder than this, whatever loudness its row asks for.
constexpr double kEffectPeak = 0.85;
// An effect's loudness is measured as it plays: centred, in both channels, followed by
// silence, so its last 400 ms window ends.
constexpr double kMeasureTailS = 0.5;
constexpr double kEdgeAttackS = 0.002;   // ramp-in that guarantees a zero first sample
constexpr double kEdgeReleaseS = 0.006;  // ramp-out that guarantees a zero last sample

// Ship destroyed: a crunchy noise burst whose grain coarsens (falling pitch) over a thump.
constexpr double kExplosionS = 0.8;
constexpr double kExplosionHoldMax = 16.0;       // samples each noise value is held at the end
constexpr double kExplosionCutoffStartHz = 7000;
constexpr double kExplosionCutoffEndHz = 260;
constexpr double kExplosionDecayS = 0.22;
constexpr double kThumpStartHz = 130;
constexpr double kThumpEndHz = 34;
constexpr double kThumpDecayS = 0.16;
constexpr double kThumpGlideS = 0.32;
constexpr double kExplosionTailS = 0.12;

// Pickup taken: a quick rising arpeggio, one root per variation.
constexpr double kPickupS = 0.3;
constexpr double kPickupNoteS = 0.042;           // spacing of the arpeggio notes
constexpr double kPickupDecayS = 0.05;
constexpr double kPickupLastDecayS = 0.09;
constexpr double kChimeAttackS = 0.002;
constexpr auto kPickupRoots = std::to_array({84, 86, 88, 91, 93, 96});  // MIDI notes, C6 … C7
constexpr auto kPickupUp = std::to_array({0, 4, 7, 12});    // semitones, major arpeggio
constexpr auto kPickupLeap = std::to_array({0, 7, 12, 16}); // fifth and octave leap

// Slow motion pressed: band-passed noise and a tone sweeping down together.
constexpr double kWhooshS = 0.5;
constexpr double kWhooshRiseS = 0.07;
constexpr double kWhooshBandStartHz = 4200;
constexpr double kWhooshBandEndHz = 220;
constexpr double kWhooshToneStartHz = 880;
constexpr double kWhooshToneEndHz = 96;
constexpr double kWhooshQ = 2.2;
constexpr int kWhooshRetuneSamples = 16;         // the band filter follows its sweep this often

// Engine loop: every tone has a whole number of cycles in the loop, and the noise is
// filtered around the loop, so the last sample leads straight into the first.
constexpr int kEngineLoopSamples = kSampleRate;  // 1 s
constexpr auto kEngineHumHz = std::to_array({55, 110, 165, 220});
constexpr auto kEngineHumLevels = std::to_array({0.55, 0.35, 0.16, 0.08});
static_assert(kEngineHumLevels.size() == kEngineHumHz.size(), "one level per hum tone");
constexpr int kEngineThrobHz = 9;                // the flutter of the exhaust
constexpr int kEngineWobbleHz = 2;
constexpr double kEngineNoiseLowHz = 850;
constexpr double kEngineNoiseHissHz = 2600;
constexpr double kEngineNoiseLevel = 0.55;
constexpr double kEngineHissLevel = 0.12;
constexpr double kEngineNoiseLowQ = 0.9;
constexpr double kEngineNoiseHissQ = 1.5;

// Secret pickup taken: bell tones from a whole-tone scale over a hollow low tritone.
constexpr double kSecretS = 0.8;
constexpr int kSecretBells = 8;
constexpr double kSecretBellGapS = 0.065;
constexpr double kSecretBellDecayS = 0.12;
constexpr auto kWholeTone = std::to_array({0, 2, 4, 6, 8, 10});
constexpr int kSecretBase = 88;                  // MIDI E6
constexpr double kSecretEchoS = 0.11;
constexpr double kSecretEchoLevel = 0.35;
constexpr double kSecretLowS = 0.15;             // fade at the end of the secret sound
constexpr double kBellBrightness = 1.1;          // FM index of a bell at its strike
constexpr double kBellLengthDecays = 8;          // a bell is silent after this many decay times
constexpr double kBellAttackS = 0.003;
constexpr double kBellRatio = 3.5;               // modulator to carrier: the clang of a small bell
constexpr double kEffectSoftenHz = 9000;         // takes the grit off bright chimes

// Achievement toast: three quick rising notes and a held major chord.
constexpr double kJingleS = 0.7;
constexpr double kJingleStepS = 0.09;
constexpr auto kJingleRun = std::to_array({79, 84, 88});     // G5 C6 E6
constexpr auto kJingleChord = std::to_array({84, 88, 91});   // C6 E6 G6
constexpr Adsr kJingleEnvelope{0.004, 0.08, 0.65, 0.06};
constexpr double kJingleGapS = 0.015;            // silence between the quick notes
constexpr double kJingleTailS = 0.01;
constexpr double kJingleVibratoHz = 6.0;
constexpr double kJingleVibratoDepth = 0.006;    // share of the pitch
constexpr double kJingleVibratoRampS = 0.15;

// Special ship chosen: a soft sung syllable, vowel and contour per variation.
constexpr double kVoiceS = 0.4;
constexpr Adsr kVoiceEnvelope{0.03, 0.1, 0.8, 0.12};
constexpr double kVoiceFormant1Q = 5.0;
constexpr double kVoiceFormant2Q = 7.0;
constexpr double kVoiceVibratoHz = 5.5;
constexpr double kVoiceVibratoDepth = 0.012;     // share of the pitch
constexpr double kVoiceSparkleDelayS = 0.05;
constexpr double kVoiceSparkleDecayS = 0.09;
constexpr double kVoiceSparkleLevel = 0.12;
struct VoiceShape {
    double startHz;
    double endHz;
    double bendHz;      // extra rise in the middle of the syllable
    double formant1Hz;
    double formant2Hz;
    int sparkleMidi;    // a faint bell above the voice
};
constexpr auto kVoiceShapes = std::to_array<VoiceShape>({
    {300, 420, 0, 800, 1200, 96},    // "ah", rising
    {420, 300, 0, 500, 900, 91},     // "oh", falling
    {330, 330, 90, 320, 2300, 100},  // "ee", up and back
    {260, 360, 40, 360, 820, 93},    // "oo", rising softly
    {380, 280, 60, 560, 1800, 98},   // "eh", arched then down
});

// Menu confirm or back: a short two-step blip.
constexpr double kConfirmS = 0.1;
constexpr double kConfirmLowHz = 880;
constexpr double kConfirmHighHz = 1320;
constexpr double kConfirmSwitchS = 0.028;
constexpr double kConfirmWarmHz = 5000;
constexpr double kConfirmDecayS = 0.045;

// Menu cursor move: a soft wooden tock, its pitch dropping a little, with a click on top.
constexpr double kTickS = 0.11;
constexpr double kTickStartHz = 1180;
constexpr double kTickEndHz = 940;
constexpr double kTickDecayS = 0.045;
constexpr double kTickClickDecayS = 0.002;
constexpr double kTickClickHz = 3000;
constexpr double kTickClickLevel = 0.6;
constexpr double kTickBodyShare = 0.7;  // sine body against the brighter triangle

// ---------------------------------------------------------------------------------------

Pcm finish(std::vector<float> samples) {
    synth::normalizePeak(samples, kWorkingPeak);
    synth::fadeEdges(samples, samplesFor(kEdgeAttackS), samplesFor(kEdgeReleaseS));
    Pcm pcm;
    pcm.samples = std::move(samples);
    pcm.rate = kSampleRate;
    return pcm;
}

void soften(std::vector<float>& samples) {
    synth::OnePoleLowpass low;
    low.setCutoff(kEffectSoftenHz);
    for (float& s : samples) s = float(low.process(s));
}

Pcm explosion(int) {
    const int count = samplesFor(kExplosionS);
    const int tail = samplesFor(kExplosionTailS);
    std::vector<float> out(std::size_t(count), 0);
    Noise noise(0x51A7E001u);
    synth::OnePoleLowpass low1;
    synth::OnePoleLowpass low2;
    Oscillator thump;
    synth::Glide cutoffGlide(kExplosionCutoffStartHz, kExplosionCutoffEndHz, count);
    synth::Glide thumpGlide(kThumpStartHz, kThumpEndHz, samplesFor(kThumpGlideS));
    double held = 0;
    double holdCount = 0;
    double noiseLevel = 1;
    double thumpLevel = 1;
    const double noiseFall = synth::decayFactor(kExplosionDecayS);
    const double thumpFall = synth::decayFactor(kThumpDecayS);
    for (int n = 0; n < count; ++n) {
        double x = double(n) / double(count);
        double hold = 1.0 + (kExplosionHoldMax - 1.0) * std::pow(x, 1.5);
        if (++holdCount >= hold) {
            holdCount = 0;
            held = noise.next();
        }
        double cutoff = cutoffGlide.next();
        double grit = low2.process(low1.process(held, cutoff), cutoff);
        double boom = thump.next(Wave::Sine, thumpGlide.next());
        double value = grit * noiseLevel * 1.6 + boom * thumpLevel * 0.7;
        int fromEnd = count - 1 - n;
        if (fromEnd < tail) value *= double(fromEnd) / double(tail);
        out[std::size_t(n)] = float(value);
        noiseLevel *= noiseFall;
        thumpLevel *= thumpFall;
    }
    return finish(std::move(out));
}

// One plucked chime note: a 25% pulse with a sine an octave up, falling exponentially.
void addChime(std::vector<float>& out, int start, double midi, double decayS, double level) {
    Oscillator body;
    Oscillator shine;
    const double hz = midiToHz(midi);
    const double fall = synth::decayFactor(decayS);
    const int attack = samplesFor(kChimeAttackS);
    double env = level;
    for (std::size_t n = std::size_t(start); n < out.size(); ++n) {
        double ramp = std::min(1.0, double(n - std::size_t(start)) / double(attack));
        double value = body.next(Wave::Pulse, hz, 0.25) * 0.5 + shine.next(Wave::Sine, hz * 2.0) * 0.35;
        out[n] += float(value * env * ramp);
        env *= fall;
    }
}

Pcm pickup(int variant) {
    const int count = samplesFor(kPickupS);
    std::vector<float> out(std::size_t(count), 0);
    const int root = kPickupRoots[std::size_t(variant)];
    const auto& steps = (variant % 2 == 0) ? kPickupUp : kPickupLeap;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        bool last = i + 1 == steps.size();
        addChime(out, samplesFor(kPickupNoteS * double(i)), root + steps[i],
                 last ? kPickupLastDecayS : kPickupDecayS, last ? 1.0 : 0.8);
    }
    soften(out);
    return finish(std::move(out));
}

Pcm slowWhoosh(int) {
    const int count = samplesFor(kWhooshS);
    const int rise = samplesFor(kWhooshRiseS);
    std::vector<float> out(std::size_t(count), 0);
    Noise noise(0x5107AB1Eu);
    synth::StateVariableFilter band;
    Oscillator tone;
    synth::Glide bandGlide(kWhooshBandStartHz, kWhooshBandEndHz, count);
    synth::Glide toneGlide(kWhooshToneStartHz, kWhooshToneEndHz, count);
    for (int n = 0; n < count; ++n) {
        double x = double(n) / double(count);
        double bandHz = bandGlide.next();
        if (n % kWhooshRetuneSamples == 0) band.tune(bandHz, kWhooshQ);
        double air = band.process(noise.next()).band;
        double pitch = tone.next(Wave::Triangle, toneGlide.next());
        double env = n < rise ? double(n) / double(rise)
                              : std::pow(double(count - n) / double(count - rise), 1.5);
        out[std::size_t(n)] = float((air * 1.4 + pitch * 0.35 * (1.0 - x)) * env);
    }
    return finish(std::move(out));
}

// Runs a filter around the loop twice and keeps the second lap, so the filter's state at
// the start is the one it has at the end and the loop joins without a step.
template <class Filter>
std::vector<double> filterAround(const std::vector<double>& in, Filter filter) {
    std::vector<double> out(in.size());
    for (int lap = 0; lap < 2; ++lap)
        for (std::size_t n = 0; n < in.size(); ++n) out[n] = filter(in[n]);
    return out;
}

// Rotates a loop so it starts at the zero crossing nearest to silence.
void startAtZeroCrossing(std::vector<float>& loop) {
    std::size_t best = 0;
    double bestLevel = 1e9;
    for (std::size_t n = 1; n < loop.size(); ++n) {
        bool crossing = (loop[n - 1] < 0) != (loop[n] < 0);
        double level = std::fabs(loop[n]) + std::fabs(loop[n - 1]);
        if (crossing && level < bestLevel) {
            bestLevel = level;
            best = n;
        }
    }
    std::rotate(loop.begin(), loop.begin() + std::ptrdiff_t(best), loop.end());
}

Pcm engineLoop(int) {
    const int count = kEngineLoopSamples;
    Noise noise(0xE9613E00u);
    std::vector<double> white(std::size_t(count), 0);
    for (double& w : white) w = noise.next();
    synth::StateVariableFilter lowFilter;
    lowFilter.tune(kEngineNoiseLowHz, kEngineNoiseLowQ);
    synth::StateVariableFilter hissFilter;
    hissFilter.tune(kEngineNoiseHissHz, kEngineNoiseHissQ);
    std::vector<double> rumble = filterAround(white, [&](double x) { return lowFilter.process(x).low; });
    std::vector<double> hiss = filterAround(white, [&](double x) { return hissFilter.process(x).band; });

    std::vector<float> out(std::size_t(count), 0);
    for (int n = 0; n < count; ++n) {
        double t = double(n) / double(count);  // loop time, 0 … 1
        double hum = 0;
        for (std::size_t h = 0; h < kEngineHumHz.size(); ++h)
            hum += synth::sineWave(double(kEngineHumHz[h]) * t) * kEngineHumLevels[h];
        double throb = 1.0 + 0.3 * synth::sineWave(double(kEngineThrobHz) * t);
        double wobble = 1.0 + 0.1 * synth::sineWave(double(kEngineWobbleHz) * t);
        double air = rumble[std::size_t(n)] * kEngineNoiseLevel + hiss[std::size_t(n)] * kEngineHissLevel;
        out[std::size_t(n)] = float((hum * wobble + air * 2.0) * throb);
    }
    synth::normalizePeak(out, kWorkingPeak);
    startAtZeroCrossing(out);
    Pcm pcm;
    pcm.samples = std::move(out);
    pcm.rate = kSampleRate;
    return pcm;
}

// A small FM bell: a sine whose brightness fades with its loudness.
void addBell(std::vector<double>& out, int start, double midi, double decayS, double level) {
    const double hz = midiToHz(midi);
    const double fall = synth::decayFactor(decayS);
    const int attack = samplesFor(kBellAttackS);
    const std::size_t end = std::min(out.size(), std::size_t(start + samplesFor(decayS * kBellLengthDecays)));
    double env = level;
    double carrier = 0;
    double modulator = 0;
    for (std::size_t n = std::size_t(start); n < end; ++n) {
        double ramp = std::min(1.0, double(n - std::size_t(start)) / double(attack));
        double mod = synth::sineWave(modulator) * kBellBrightness * env / level;
        out[n] += synth::sineWave(carrier + mod / (2.0 * kPi)) * env * ramp;
        carrier += hz / double(kSampleRate);
        modulator += hz * kBellRatio / double(kSampleRate);
        env *= fall;
    }
}

Pcm secretSparkle(int) {
    const int count = samplesFor(kSecretS);
    std::vector<double> dry(std::size_t(count), 0);
    Noise pick(0x5EC2E7u);
    for (int i = 0; i < kSecretBells; ++i) {
        int degree = int(pick.nextBits() % kWholeTone.size());
        int octave = (i % 3 == 2) ? 12 : 0;
        addBell(dry, samplesFor(kSecretBellGapS * double(i)), kSecretBase + kWholeTone[std::size_t(degree)] + octave,
                kSecretBellDecayS, 1.0 - 0.06 * double(i));
    }
    // The hollow tritone underneath swells in and out over the whole sound.
    const double lowHz = midiToHz(64);
    const double tritoneHz = midiToHz(70);
    for (int n = 0; n < count; ++n) {
        double t = double(n) / double(kSampleRate);
        double swell = std::sin(kPi * double(n) / double(count));
        double low = synth::sineWave(lowHz * t) + synth::sineWave(tritoneHz * t);
        dry[std::size_t(n)] += low * 0.18 * swell * swell;
    }
    const int echo = samplesFor(kSecretEchoS);
    std::vector<float> out(std::size_t(count), 0);
    for (int n = 0; n < count; ++n) {
        double value = dry[std::size_t(n)];
        if (n >= echo) value += dry[std::size_t(n - echo)] * kSecretEchoLevel;
        if (n >= 2 * echo) value += dry[std::size_t(n - 2 * echo)] * kSecretEchoLevel * kSecretEchoLevel;
        out[std::size_t(n)] = float(value);
    }
    const int tail = samplesFor(kSecretLowS);
    for (int i = 0; i < tail; ++i) out[std::size_t(count - 1 - i)] *= float(double(i) / double(tail));
    soften(out);
    return finish(std::move(out));
}

// A held synth note: pulse lead with a triangle below, optional vibrato.
void addBrassNote(std::vector<float>& out, int start, int length, double midi, double level, bool vibrato) {
    const Adsr env = kJingleEnvelope;
    const double hz = midiToHz(midi);
    Oscillator lead;
    Oscillator under;
    long total = synth::adsrLength(env, length);
    for (long n = 0; n < total && std::size_t(start + n) < out.size(); ++n) {
        double t = double(n) / double(kSampleRate);
        double bend = vibrato ? 1.0 + kJingleVibratoDepth * synth::sineWave(kJingleVibratoHz * t) *
                                          std::min(1.0, t / kJingleVibratoRampS)
                              : 1.0;
        double value = lead.next(Wave::Pulse, hz * bend, 0.25) * 0.45 + under.next(Wave::Triangle, hz * 0.5 * bend) * 0.4;
        out[std::size_t(start + n)] += float(value * level * synth::adsrLevel(env, n, length));
    }
}

Pcm achievementJingle(int) {
    const int count = samplesFor(kJingleS);
    std::vector<float> out(std::size_t(count), 0);
    const int step = samplesFor(kJingleStepS);
    for (std::size_t i = 0; i < kJingleRun.size(); ++i)
        addBrassNote(out, int(i) * step, step - samplesFor(kJingleGapS), kJingleRun[i], 0.8, false);
    const int chordStart = int(kJingleRun.size()) * step;
    const int chordLength = count - chordStart - samplesFor(kJingleEnvelope.releaseS + kJingleTailS);
    for (std::size_t i = 0; i < kJingleChord.size(); ++i)
        addBrassNote(out, chordStart, chordLength, kJingleChord[i], i == 2 ? 0.7 : 0.45, true);
    return finish(std::move(out));
}

Pcm shipVoice(int variant) {
    const VoiceShape& shape = kVoiceShapes[std::size_t(variant)];
    const int count = samplesFor(kVoiceS);
    const Adsr env = kVoiceEnvelope;
    const long gate = count - samplesFor(env.releaseS) - 1;
    std::vector<float> out(std::size_t(count), 0);
    Oscillator glottis;
    synth::Glide contour(shape.startHz, shape.endHz, count);
    synth::StateVariableFilter formant1;
    synth::StateVariableFilter formant2;
    formant1.tune(shape.formant1Hz, kVoiceFormant1Q);
    formant2.tune(shape.formant2Hz, kVoiceFormant2Q);
    for (int n = 0; n < count; ++n) {
        double x = double(n) / double(count);
        double t = double(n) / double(kSampleRate);
        double hz = contour.next() + shape.bendHz * synth::sineWave(0.5 * x);
        hz *= 1.0 + kVoiceVibratoDepth * synth::sineWave(kVoiceVibratoHz * t);
        double source = glottis.next(Wave::Pulse, hz, 0.3);
        double voice = formant1.process(source).band + formant2.process(source).band * 0.6;
        out[std::size_t(n)] = float(voice * synth::adsrLevel(env, n, gate));
    }
    // A faint bell on top makes the syllable sparkle.
    std::vector<double> bell(std::size_t(count), 0);
    addBell(bell, samplesFor(kVoiceSparkleDelayS), shape.sparkleMidi, kVoiceSparkleDecayS, kVoiceSparkleLevel);
    for (int n = 0; n < count; ++n) out[std::size_t(n)] += float(bell[std::size_t(n)]);
    return finish(std::move(out));
}

Pcm menuConfirm(int) {
    const int count = samplesFor(kConfirmS);
    const int change = samplesFor(kConfirmSwitchS);
    std::vector<float> out(std::size_t(count), 0);
    Oscillator blip;
    const double fall = synth::decayFactor(kConfirmDecayS);
    double env = 1;
    for (int n = 0; n < count; ++n) {
        double hz = n < change ? kConfirmLowHz : kConfirmHighHz;
        out[std::size_t(n)] = float(blip.next(Wave::Pulse, hz, 0.5) * env);
        env *= fall;
    }
    synth::OnePoleLowpass warm;
    warm.setCutoff(kConfirmWarmHz);
    for (float& s : out) s = float(warm.process(s));
    return finish(std::move(out));
}

Pcm menuTick(int) {
    const int count = samplesFor(kTickS);
    std::vector<float> out(std::size_t(count), 0);
    Oscillator body;
    Oscillator edge;
    Noise click(0x71C4u);
    synth::OnePoleLowpass clickFilter;
    synth::Glide pitch(kTickStartHz, kTickEndHz, count);
    const double fall = synth::decayFactor(kTickDecayS);
    const double clickFall = synth::decayFactor(kTickClickDecayS);
    double env = 1;
    double clickEnv = kTickClickLevel;
    for (int n = 0; n < count; ++n) {
        double hz = pitch.next();
        double tone = body.next(Wave::Sine, hz) * kTickBodyShare + edge.next(Wave::Triangle, hz) * (1 - kTickBodyShare);
        double value = tone * env + clickFilter.process(click.next(), kTickClickHz) * clickEnv;
        out[std::size_t(n)] = float(value);
        env *= fall;
        clickEnv *= clickFall;
    }
    return finish(std::move(out));
}

// Every effect number with the routine that makes it and its loudness at full sound volume:
// the loudest 400 ms of a one-off effect, the integrated loudness of the engine loop (LUFS,
// K-weighted; docs/AUDIO.md gives the plan). This table alone decides which numbers exist.
struct SoundRow {
    int id;
    Pcm (*make)(int variant);
    int variant;
    double lufs;
};
constexpr auto kSounds = std::to_array<SoundRow>({
    {snd::destroyed, explosion, 0, -12.5},
    {snd::pickup1, pickup, 0, -12.5},
    {snd::pickup2, pickup, 1, -12.5},
    {snd::pickup3, pickup, 2, -12.5},
    {snd::pickup4, pickup, 3, -12.5},
    {snd::pickup5, pickup, 4, -12.5},
    {snd::pickup6, pickup, 5, -12.5},
    {snd::slowMotion, slowWhoosh, 0, -13.5},
    {snd::engine, engineLoop, 0, -25.5},
    {snd::secretPickup, secretSparkle, 0, -12.0},
    {snd::achievementToast, achievementJingle, 0, -12.0},
    {snd::vesper1, shipVoice, 0, -13.0},
    {snd::vesper2, shipVoice, 1, -13.0},
    {snd::vesper3, shipVoice, 2, -13.0},
    {snd::vesper4, shipVoice, 3, -13.0},
    {snd::vesper5, shipVoice, 4, -13.0},
    {snd::menuConfirm, menuConfirm, 0, -14.0},
    {snd::menuMove, menuTick, 0, -15.0},
});

// Loudness of a mono effect as the mixer plays it (centred, so in both channels).
double loudnessOf(const Pcm& pcm, bool loop) {
    std::vector<float> stereo;
    stereo.reserve(2 * pcm.samples.size() + (loop ? 0 : 2 * std::size_t(samplesFor(kMeasureTailS))));
    for (float v : pcm.samples) {
        stereo.push_back(v);
        stereo.push_back(v);
    }
    if (loop) return loudness::integratedOf(stereo, pcm.rate, true);
    stereo.resize(stereo.size() + 2 * std::size_t(samplesFor(kMeasureTailS)), 0.0f);
    return loudness::measure(stereo, pcm.rate, false).momentaryMax;
}

// Scales an effect to its row's loudness, its peak kept under kEffectPeak.
void setLevel(Pcm& pcm, const SoundRow& row) {
    double gain = loudness::fromDb(row.lufs - loudnessOf(pcm, row.id == snd::engine));
    const double peak = synth::peakOf(pcm.samples);
    if (peak * gain > kEffectPeak) gain = kEffectPeak / peak;
    for (float& v : pcm.samples) v = float(v * gain);
}

const SoundRow* findSound(int id) {
    for (const SoundRow& row : kSounds)
        if (row.id == id) return &row;
    return nullptr;
}

}  // namespace

bool isSoundNumber(int id) { return findSound(id) != nullptr; }

std::vector<int> effectNumbers() {
    std::vector<int> ids;
    for (const SoundRow& row : kSounds) ids.push_back(row.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

Pcm synthesizeSound(int id) {
    const SoundRow* row = findSound(id);
    if (!row) return {};
    Pcm pcm = row->make(row->variant);
    setLevel(pcm, *row);
    return pcm;
}

}  // namespace orb
