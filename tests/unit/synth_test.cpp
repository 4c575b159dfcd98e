/*
 * Checks the generated effects and music tracks by measuring their samples, and the envelope,
 * oscillator and noise tools by calling them directly. The tables of numbers drive most tests, so
 * a sound added to or dropped from the program must change there too. Helpers turn a buffer into a
 * length, peak, loudness, loop-join roughness or likeness to another, and the tests hold these
 * against limits. Most music tests read one shared set of finished tracks, which is made on first
 * use and must stay unmodified.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "art/music_synth.hpp"
#include "art/sound_synth.hpp"
#include "art/synth_tools.hpp"

namespace orb {
namespace {

constexpr double kEffectPeak = 0.9;
constexpr double kMusicPeak = 0.8;
constexpr double kEdgeLimit = 1e-3;       // effects start and end at zero
constexpr double kLoopEdgeLimit = 0.02;   // the engine loop starts near a zero crossing
// A tenth of a second at the 44100 rate the tests expect.
constexpr int kSeamWindow = 4410;         // samples each side of a loop seam compared with it

// An effect's number and the shortest and longest length it may have, both ends included.
struct EffectCase {
    int id;
    double minSeconds;
    double maxSeconds;
};
// The engine is left out because it loops and is held to other limits; the number test adds it by
// itself. The order is free here, since that test sorts before comparing.
const std::vector<EffectCase> kEffects = {
    {1, 0.6, 1.0},   {2, 0.2, 0.4},   {3, 0.2, 0.4},   {4, 0.2, 0.4},   {5, 0.2, 0.4},
    {6, 0.2, 0.4},   {7, 0.2, 0.4},   {8, 0.4, 0.6},   {17, 0.6, 1.0},  {18, 0.5, 0.9},
    {22, 0.3, 0.5},  {23, 0.3, 0.5},  {24, 0.3, 0.5},  {25, 0.3, 0.5},  {26, 0.3, 0.5},
    {27, 0.05, 0.15}, {28, 0.03, 0.12},
};
// Must stay in the order musicTrackNumbers() gives, because the two lists are compared unsorted.
const std::vector<int> kTracks = {10, 11, 12, 13, 14, 15, 16, 19, 20, 21};

// size() counts moments in time, not stored values: a stereo track has two values for each.
double seconds(const Pcm& pcm) { return double(pcm.size()) / double(pcm.rate); }

// One side of a stereo track.
std::vector<float> side(const Pcm& pcm, int c) {
    std::vector<float> out;
    for (std::size_t n = 0; n < pcm.size(); ++n) out.push_back(float(pcm.at(n, c)));
    return out;
}

// A NaN would slip through, since std::max keeps p when the comparison is false; that is why the
// tests of effects and tracks also call allFinite.
double peak(const std::vector<float>& s) {
    double p = 0;
    for (float v : s) p = std::max(p, double(std::fabs(v)));
    return p;
}

// Needs at least one sample: an empty signal gives 0/0, a NaN.
double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * double(v);
    return std::sqrt(sum / double(s.size()));
}

bool allFinite(const std::vector<float>& s) {
    return std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); });
}

// The join of a loop against its surroundings: the step and the bend (second difference)
// across the seam, and the largest of each within kSeamWindow samples on either side.
struct Seam {
    double step = 0;
    double bend = 0;
    double nearbyStep = 0;
    double nearbyBend = 0;
};

Seam seamOf(const std::vector<float>& s) {
    const long length = long(s.size());
    // Wraps any index round the loop. The remainder of a negative number is negative in C++, hence
    // the second step: with length 5, index -1 gives -1, then 4, the last sample. The signal must
    // not be empty.
    auto at = [&](long i) { return double(s[std::size_t(((i % length) + length) % length)]); };
    auto step = [&](long i) { return std::fabs(at(i) - at(i - 1)); };
    auto bend = [&](long i) { return std::fabs(at(i) - 2.0 * at(i - 1) + at(i - 2)); };
    Seam seam;
    seam.step = step(0);
    // A bend spans three samples, so two of them straddle the join: bend(0) uses samples -2, -1
    // and 0, and bend(1) uses -1, 0 and 1. Only step(0) crosses it.
    seam.bend = std::max(bend(0), bend(1));
    for (long i = -kSeamWindow; i <= kSeamWindow; ++i) {
        // Leaves the join itself out of its surroundings; otherwise the nearby maximum could never
        // be below the seam's value and the comparison would always pass.
        if (i == 0 || i == 1) continue;
        seam.nearbyStep = std::max(seam.nearbyStep, step(i));
        seam.nearbyBend = std::max(seam.nearbyBend, bend(i));
    }
    return seam;
}

// Normalized correlation of two signals over their common length.
double correlation(const std::vector<float>& a, const std::vector<float>& b) {
    std::size_t n = std::min(a.size(), b.size());
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += double(a[i]) * double(b[i]);
        aa += double(a[i]) * double(a[i]);
        bb += double(b[i]) * double(b[i]);
    }
    // Dividing by both energies removes loudness: {1, 2} against {2, 4} gives 10 / sqrt(5 * 20) =
    // 1. A silent signal gives NaN, which fails the callers' less-than checks.
    return ab / std::sqrt(aa * bb);
}

// Built on the first call and kept for the rest of the run, so each track is synthesized once for
// all the tests that share it.
const std::map<int, Pcm>& tracks() {
    static const std::map<int, Pcm> made = [] {
        std::map<int, Pcm> m;
        for (int id : kTracks) m[id] = synthesizeMusic(id);
        return m;
    }();
    return made;
}

TEST(SynthSounds, NumbersAreExactlyTheEffects) {
    std::vector<int> expected = {snd::engine};
    for (const EffectCase& c : kEffects) {
        EXPECT_TRUE(isSoundNumber(c.id)) << c.id;
        expected.push_back(c.id);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(effectNumbers(), expected);
    EXPECT_EQ(musicTrackNumbers(), kTracks);
    // Track numbers count as wrong here too: an effect request for one must give an empty buffer,
    // not music.
    for (int id : {0, -1, 10, 11, 12, 13, 14, 15, 16, 19, 20, 21, 29, 100}) {
        EXPECT_FALSE(isSoundNumber(id)) << id;
        EXPECT_TRUE(synthesizeSound(id).samples.empty()) << id;
    }
}

TEST(SynthSounds, EveryEffectFitsItsUseAndStartsAndEndsAtZero) {
    for (const EffectCase& c : kEffects) {
        SCOPED_TRACE(c.id);
        Pcm pcm = synthesizeSound(c.id);
        ASSERT_FALSE(pcm.samples.empty());
        EXPECT_EQ(pcm.rate, 44100);
        EXPECT_TRUE(allFinite(pcm.samples));
        EXPECT_GE(seconds(pcm), c.minSeconds);
        EXPECT_LE(seconds(pcm), c.maxSeconds);
        EXPECT_LE(peak(pcm.samples), kEffectPeak);
        EXPECT_GT(peak(pcm.samples), 0.2);  // clearly audible
        // A jump from or to silence at either end would be heard as a click.
        EXPECT_LE(std::fabs(pcm.samples.front()), kEdgeLimit);
        EXPECT_LE(std::fabs(pcm.samples.back()), kEdgeLimit);
    }
}

TEST(SynthSounds, VariationsSoundDifferent) {
    for (const std::vector<int>& group : {std::vector<int>{2, 3, 4, 5, 6, 7}, std::vector<int>{22, 23, 24, 25, 26}})
        for (std::size_t i = 0; i < group.size(); ++i)
            for (std::size_t j = i + 1; j < group.size(); ++j)
                EXPECT_LT(correlation(synthesizeSound(group[i]).samples, synthesizeSound(group[j]).samples), 0.9)
                    << group[i] << " vs " << group[j];
}

TEST(SynthSounds, EngineIsASeamlessLoop) {
    Pcm engine = synthesizeSound(snd::engine);
    ASSERT_FALSE(engine.samples.empty());
    EXPECT_NEAR(seconds(engine), 1.0, 0.25);
    EXPECT_LE(peak(engine.samples), kEffectPeak);
    EXPECT_GT(rms(engine.samples), 0.05);
    EXPECT_LE(std::fabs(engine.samples.front()), kLoopEdgeLimit);
    EXPECT_LE(std::fabs(engine.samples.back()), kLoopEdgeLimit);
    Seam seam = seamOf(engine.samples);
    EXPECT_LE(seam.step, seam.nearbyStep);
    EXPECT_LE(seam.bend, seam.nearbyBend);
}

TEST(SynthSounds, SynthesisIsDeterministic) {
    // The range reaches past the highest number in kEffects, 28; numbers that are no effect are
    // skipped.
    for (int id = 0; id < 40; ++id) {
        if (!isSoundNumber(id)) continue;
        EXPECT_EQ(synthesizeSound(id).samples, synthesizeSound(id).samples) << id;
    }
}

TEST(SynthMusic, NumbersAreExactlyTheTracks) {
    for (int id : kTracks) EXPECT_TRUE(isMusicTrack(id)) << id;
    for (int id : {0, 1, 9, 17, 18, 22, 28, -5, 99}) {
        EXPECT_FALSE(isMusicTrack(id)) << id;
        EXPECT_TRUE(synthesizeMusic(id).samples.empty()) << id;
    }
}

TEST(SynthMusic, EveryTrackIsALongLoudEnoughPieceWithinPeak) {
    for (int id : kTracks) {
        SCOPED_TRACE(id);
        const Pcm& pcm = tracks().at(id);
        EXPECT_EQ(pcm.rate, 44100);
        EXPECT_GE(seconds(pcm), 30.0);
        EXPECT_LE(seconds(pcm), 60.0);
        EXPECT_TRUE(allFinite(pcm.samples));
        EXPECT_LE(peak(pcm.samples), kMusicPeak);
        EXPECT_GT(rms(pcm.samples), 0.05);
    }
}

TEST(SynthMusic, LoopSeamIsNoRougherThanTheMusicAroundIt) {
    for (int id : kTracks) {
        SCOPED_TRACE(id);
        for (int c : {0, 1}) {
            // Each side is taken alone, so that differences are between successive samples of one
            // channel.
            Seam seam = seamOf(side(tracks().at(id), c));
            EXPECT_LE(seam.step, seam.nearbyStep) << "side " << c;
            EXPECT_LE(seam.bend, seam.nearbyBend) << "side " << c;
        }
    }
}

// The absolute value makes an upside-down copy count as the same track, which the signed check on
// effect variations does not.
TEST(SynthMusic, TracksAreDistinct) {
    for (std::size_t i = 0; i < kTracks.size(); ++i)
        for (std::size_t j = i + 1; j < kTracks.size(); ++j)
            EXPECT_LT(std::fabs(correlation(tracks().at(kTracks[i]).samples, tracks().at(kTracks[j]).samples)), 0.3)
                << kTracks[i] << " vs " << kTracks[j];
}

TEST(SynthMusic, SynthesisIsDeterministic) {
    // Compares a fresh synthesis with the shared copy, made earlier or just now, so state left
    // over from making other tracks would show.
    for (int id : {13, 20}) EXPECT_EQ(synthesizeMusic(id).samples, tracks().at(id).samples) << id;
}

// The bank's tracks are made in 16-bit form piece by piece, never whole as floats: every
// sample must be what the whole float track gives in 16-bit form (its level, set from the
// whole loop's loudness and peak, included).
TEST(SynthMusic, CompactTracksAreTheFloatTracksInSixteenBits) {
    for (int id : kTracks) {
        // A copy, because makeCompact changes the buffer and the shared tracks must keep their
        // float samples.
        Pcm expected = tracks().at(id);
        expected.makeCompact();
        const Pcm compact = synthesizeCompactMusic(id);
        EXPECT_TRUE(compact.samples.empty()) << id;
        EXPECT_EQ(compact.channels, 2) << id;
        EXPECT_TRUE(compact.compact == expected.compact) << id;
    }
    EXPECT_TRUE(synthesizeCompactMusic(snd::destroyed).compact.empty());
}

TEST(SynthTools, EnvelopeRisesHoldsAndReleasesToZero) {
    const synth::Adsr env{0.01, 0.02, 0.5, 0.03};
    // The gate outlasts the 0.01 s rise and 0.02 s fall, so the note has settled at its 0.5 level
    // before release begins.
    const long gate = synth::samplesFor(0.1);
    const synth::NoteEnvelope note(env, gate);
    EXPECT_EQ(note.length(), gate + synth::samplesFor(0.03));
    EXPECT_EQ(note.at(0), 0.0);
    EXPECT_NEAR(note.at(synth::samplesFor(0.01)), 1.0, 1e-3);
    EXPECT_NEAR(note.at(gate - 1), 0.5, 1e-9);
    EXPECT_NEAR(note.at(note.length() - 1), 0.0, 1e-5);
    EXPECT_EQ(note.at(note.length()), 0.0);
    // The points fall at the start, in the rise, at the end of the hold and in the release, where
    // both ways of computing the level must agree.
    for (long n : {0L, 100L, gate - 1, gate + 200})
        EXPECT_NEAR(note.at(n), synth::adsrLevel(env, n, gate), 1e-9) << n;
}

TEST(SynthTools, OscillatorsStayInRangeAndSineIsAccurate) {
    // Phase is counted in whole cycles, and the negative half checks that wrapping works below
    // zero.
    for (double phase = -2.0; phase < 2.0; phase += 0.013) {
        EXPECT_NEAR(synth::sineWave(phase), std::sin(2.0 * kPi * phase), 1e-6) << phase;
        EXPECT_LE(std::fabs(synth::triangleWave(phase)), 1.0);
    }
    synth::Oscillator osc;
    double mean = 0;
    // One second of samples at 441 Hz holds whole cycles, so no partial cycle tilts the mean. A
    // plain +1/-1 pulse that is high a quarter of the time would average 0.25 - 0.75 = -0.5.
    const int count = kSampleRate;
    for (int n = 0; n < count; ++n) mean += osc.next(synth::Wave::Pulse, 441.0, 0.25);
    EXPECT_NEAR(mean / count, 0.0, 0.01);  // an uneven pulse is still centred on zero
}

TEST(SynthTools, NoiseRepeatsForASeedAndDiffersBetweenSeeds) {
    synth::Noise a(7), b(7), c(8);
    std::vector<double> x, y, z;
    for (int i = 0; i < 64; ++i) {
        // The generators take turns, so x and y match only if each keeps its own state.
        x.push_back(a.next());
        y.push_back(b.next());
        z.push_back(c.next());
    }
    EXPECT_EQ(x, y);
    EXPECT_NE(x, z);
    EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](double v) { return v >= -1.0 && v < 1.0; }));
}

}  // namespace
}  // namespace orb
