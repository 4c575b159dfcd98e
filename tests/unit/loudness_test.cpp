// The loudness meter against signals whose loudness is known: a 1 kHz tone reads its RMS
// level (less 3 dB per silent channel), silence and quiet passages are gated out, a tone
// between samples is found by the true peak, and loudness range is the spread of levels.
#include "art/loudness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/math.hpp"

namespace orb {
namespace {

constexpr int kRate = 44100;

// Appends seconds of a sine of the given amplitude to both channels (or the left alone).
void addTone(std::vector<float>& out, double hz, double amplitude, double seconds, bool leftOnly = false,
             double phase = 0) {
    const long frames = std::lround(seconds * kRate);
    for (long n = 0; n < frames; ++n) {
        const float v = float(amplitude * std::sin(2 * kPi * hz * double(n) / kRate + phase));
        out.push_back(v);
        out.push_back(leftOnly ? 0.0f : v);
    }
}

void addSilence(std::vector<float>& out, double seconds) { addTone(out, 1000, 0, seconds); }

TEST(Loudness, ToneReadsItsLevel) {
    struct Case {
        double amplitude;
        bool leftOnly;
        double lufs;  // a 1 kHz sine of amplitude a in both channels reads 20 log10(a)
    };
    for (const Case c : {Case{1.0, false, 0.0}, Case{0.1, false, -20.0}, Case{0.1, true, -23.01}}) {
        std::vector<float> s;
        addTone(s, 1000, c.amplitude, 5.0, c.leftOnly);
        const auto r = loudness::measure(s, kRate, false);
        EXPECT_NEAR(r.integrated, c.lufs, 0.15) << c.amplitude << " " << c.leftOnly;
        EXPECT_NEAR(r.momentaryMax, r.integrated, 0.1);
        EXPECT_NEAR(r.range, 0.0, 0.1);
        EXPECT_NEAR(r.truePeak, loudness::toDb(c.amplitude), 0.1);
        // Played as a loop it reads the same: the filters are settled and windows wrap.
        EXPECT_NEAR(loudness::integratedOf(s, kRate, true), r.integrated, 0.05);
    }
}

TEST(Loudness, BassCountsLessThanTheTreble) {
    std::vector<float> low, high;
    addTone(low, 40, 0.1, 3.0);
    addTone(high, 4000, 0.1, 3.0);
    const double l = loudness::integratedOf(low, kRate, false), h = loudness::integratedOf(high, kRate, false);
    EXPECT_LT(l, -20.5);  // the roll-off near 38 Hz
    EXPECT_GT(h, -17.0);  // the +4 dB shelf
}

TEST(Loudness, SilenceAndQuietPassagesAreGatedOut) {
    std::vector<float> s;
    addTone(s, 1000, 0.1, 4.0);
    addSilence(s, 20.0);  // under the absolute gate
    EXPECT_NEAR(loudness::integratedOf(s, kRate, false), -20.0, 0.2);
    std::vector<float> t;
    addTone(t, 1000, 0.1, 4.0);
    addTone(t, 1000, 0.01, 4.0);  // 20 LU under: below the relative gate, so left out
    EXPECT_NEAR(loudness::integratedOf(t, kRate, false), -20.0, 0.3);
    EXPECT_EQ(loudness::integratedOf(std::vector<float>(2 * kRate, 0.0f), kRate, false), loudness::kSilence);
    EXPECT_EQ(loudness::integratedOf({}, kRate, false), loudness::kSilence);
}

TEST(Loudness, ShortSoundsAreOneWindow) {
    std::vector<float> s;
    addTone(s, 1000, 0.5, 0.1);  // a quarter of a window
    const auto r = loudness::measure(s, kRate, false);
    EXPECT_NEAR(r.integrated, loudness::toDb(0.5) - 6.02, 0.2);
    ASSERT_EQ(r.momentary.size(), 1u);
}

TEST(Loudness, TruePeakFindsThePeakBetweenSamples) {
    std::vector<float> s;
    addTone(s, kRate / 4.0, 1.0, 1.0, false, kPi / 4);  // every sample at 0.707 of the crest
    double samplePeak = 0;
    for (float v : s) samplePeak = std::max(samplePeak, double(std::fabs(v)));
    EXPECT_NEAR(loudness::toDb(samplePeak), -3.01, 0.05);
    EXPECT_NEAR(loudness::truePeakOf(s, true), 0.0, 0.2);
}

TEST(Loudness, RangeIsTheSpreadOfLevels) {
    std::vector<float> s;
    addTone(s, 1000, 0.1, 20.0);
    addTone(s, 1000, 0.1 / std::sqrt(10.0), 20.0);  // 10 LU quieter
    EXPECT_NEAR(loudness::measure(s, kRate, false).range, 10.0, 0.5);
}

TEST(Loudness, LongestDipCountsWindowsUnderTheLevelAcrossTheSeam) {
    const std::vector<double> m = {-36, -20, -20, -20, -40, -40};
    EXPECT_NEAR(loudness::longestDip(m, -20, 15, false), 0.2, 1e-9);
    EXPECT_NEAR(loudness::longestDip(m, -20, 15, true), 0.3, 1e-9);  // the two at the end and the first
    EXPECT_NEAR(loudness::longestDip(m, -20, 25, true), 0.0, 1e-9);
}

// The meter fed a loop in pieces of any size reads exactly what the whole loop reads, in
// stereo and in mono, and for a loop shorter than the filters' settling stretch.
TEST(Loudness, LoopMeterInPiecesReadsTheWholeLoop) {
    for (const double seconds : {0.7, 6.3}) {
        std::vector<float> stereo;
        addTone(stereo, 440, 0.3, seconds / 2);
        addTone(stereo, 3000, 0.05, seconds / 2, true);
        std::vector<float> mono;
        for (std::size_t i = 0; i < stereo.size(); i += 2) mono.push_back(stereo[i] - 0.5f * stereo[i + 1]);
        for (const int channels : {1, 2}) {
            const std::vector<float>& s = channels == 1 ? mono : stereo;
            const std::size_t frames = s.size() / std::size_t(channels);
            loudness::LoopMeter meter(frames, kRate, channels);
            const std::size_t tail = meter.settleFrames();
            meter.settle(s.data() + std::size_t(channels) * (frames - tail), tail);
            for (std::size_t from = 0, piece = 1; from < frames; from += piece, piece = piece * 3 + 7)
                meter.add(s.data() + std::size_t(channels) * from, std::min(piece, frames - from));
            EXPECT_EQ(meter.integrated(), loudness::integratedOf(s, kRate, true, channels)) << seconds << " s, " << channels;
        }
    }
}

}  // namespace
}  // namespace orb
