// Every sound keeps the mix plan (docs/AUDIO.md) as the mixer plays it at the default
// volumes: the tracks at one level, full from end to end, stereo, with clean seams; the
// effects in their band over the music and centred; the engine well under the music; and a
// busy level's whole mix under the ceiling. The plan's own checks are shown to refuse
// sounds planted outside it.
#include "../../tools/mix_plan.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "base/math.hpp"

namespace orb {
namespace {

using mixplan::Measured;

TEST(MixPlan, EffectsSitInTheirBandCentredAndTheEngineUnderTheMusic) {
    const auto bank = mixplan::makeBank();
    int effects = 0;
    for (int id : mixplan::everySound()) {
        if (isMusicTrack(id)) continue;
        const Measured m = mixplan::measureSound(bank, id);
        EXPECT_EQ(mixplan::verdict(m), "") << "sound " << id << ": " << m.report.momentaryMax << " LUFS, "
                                          << m.report.truePeak << " dBTP";
        ++effects;
    }
    EXPECT_GT(effects, 10);
}

// One test for the tracks and the busy level over each: the tracks are made once.
TEST(MixPlan, TracksShareOneLevelStayFullLoopCleanlyInStereoAndABusyLevelStaysUnderTheCeiling) {
    const auto bank = mixplan::makeBank();
    std::size_t tracks = 0;
    for (int id : musicTrackNumbers()) {
        const Measured m = mixplan::measureSound(bank, id);
        EXPECT_EQ(mixplan::verdict(m), "") << "track " << id << ": " << m.report.integrated << " LUFS, dip "
                                          << m.dipSeconds << " s, side " << m.sideShare;
        const std::vector<float> busy = mixplan::renderBusyLevel(bank, id, m);
        EXPECT_LE(loudness::truePeakOf(busy, false), mixplan::kCeilingDbtp) << "busy level over track " << id;
        EXPECT_GT(loudness::integratedOf(busy, kSampleRate, false), m.report.integrated);  // the effects were heard
        ++tracks;
    }
    EXPECT_EQ(tracks, track::kAll.size());
}

// A loop of `seconds` of 220 Hz and 660 Hz, the upper tone placed right of the lower; the
// shape of each stretch is given as (from, to, gain).
struct Stretch {
    double from, to, gain;
};
std::vector<float> plantedLoop(double seconds, const std::vector<Stretch>& stretches, double width) {
    const long frames = std::lround(seconds * kSampleRate);
    std::vector<float> out;
    for (long n = 0; n < frames; ++n) {
        const double t = double(n) / kSampleRate;
        double gain = 0.1;
        for (const Stretch& s : stretches)
            if (t >= s.from && t < s.to) gain = s.gain;
        const double low = std::sin(2 * kPi * 220 * t), high = std::sin(2 * kPi * 660 * t);
        out.push_back(float(gain * (low + high * (1 - width))));
        out.push_back(float(gain * (low + high * (1 + width))));
    }
    return out;
}

TEST(MixPlan, RefusesSoundsPlantedOutsideIt) {
    struct Case {
        const char* what;
        int id;
        bool music;
        bool loop;
        std::vector<float> samples;
        const char* expected;
    };
    const std::vector<Case> cases = {
        // The old level 1 opening: 3.8 s far under the rest of the loop.
        {"quiet opening", 13, true, true, plantedLoop(20, {{0, 3.8, 0.012}}, 0.5), "quiet stretch"},
        {"mono track", 13, true, true, plantedLoop(10, {}, 0.0), "not stereo"},
        {"step at the seam", 13, true, true, plantedLoop(10.00123, {}, 0.5), "seam"},
        {"engine as loud as the music", snd::engine, false, true, plantedLoop(1, {}, 0.0), "over the music"},
        {"effect off centre", snd::pickup1, false, false, plantedLoop(0.3, {{0, 1, 0.3}}, 0.3), "not centred"},
        {"effect lost under the music", snd::pickup1, false, false, plantedLoop(0.3, {{0, 1, 0.01}}, 0.0),
         "outside the effects' band"},
        {"too hot", snd::destroyed, false, false, plantedLoop(0.5, {{0, 1, 0.6}}, 0.0), "true peak"},
    };
    for (const Case& c : cases) {
        const Measured m = mixplan::measureRender(c.id, c.music, c.loop, c.samples);
        EXPECT_NE(mixplan::verdict(m).find(c.expected), std::string::npos) << c.what << ": " << mixplan::verdict(m);
    }
}

}  // namespace
}  // namespace orb
