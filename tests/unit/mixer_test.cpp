#include "platform/mixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace orb {
namespace {

constexpr int kRate = 44100;
constexpr int kShort = 1;      // 1000 samples of a steady level, played once
constexpr int kSine = 2;       // a 100 Hz sine, exactly 10 cycles, for looping
constexpr int kHalfRate = 3;   // 1000 samples recorded at 22050 Hz
constexpr int kEmpty = 4;      // a sound whose synthesis gave nothing
constexpr int kLevel = 5;      // a steady level, for reading gains off the output
constexpr int kMissing = 77;   // no source at all
constexpr int kShortLength = 1000;
constexpr float kLevelValue = 0.5f;
constexpr double kSineAmplitude = 0.5;
constexpr int kSinePeriod = 441;   // samples of one 100 Hz cycle
constexpr int kSinePeakFrame = 110;  // a quarter cycle in: the sine is at its peak
constexpr int kStopTail = 221;       // 5 ms at 44100 Hz, plus the sample at zero
constexpr int kFrame = 735;          // one 60 fps frame of output

Pcm steady(int length, float value, int rate = kRate) {
    Pcm pcm;
    pcm.samples.assign(std::size_t(length), value);
    pcm.rate = rate;
    return pcm;
}

Pcm sine() {
    Pcm pcm;
    for (int n = 0; n < kSinePeriod * 10; ++n)
        pcm.samples.push_back(float(kSineAmplitude * std::sin(2.0 * std::numbers::pi * n / kSinePeriod)));
    return pcm;
}

class MixerTest : public ::testing::Test {
protected:
    MixerTest() {
        sounds_[kShort] = steady(kShortLength, kLevelValue);
        sounds_[kSine] = sine();
        sounds_[kHalfRate] = steady(kShortLength, kLevelValue, kRate / 2);
        sounds_[kEmpty] = Pcm{};
        sounds_[kLevel] = steady(kRate, kLevelValue);
    }

    Mixer::Source source() {
        return [this](int id) -> std::shared_ptr<const Pcm> {
            auto it = sounds_.find(id);
            // Not owned: the fixture outlives its mixers.
            return it == sounds_.end() ? nullptr : std::shared_ptr<const Pcm>(std::shared_ptr<void>(), &it->second);
        };
    }

    // Renders frames and returns the left channel (the right must be the same).
    static std::vector<float> renderLeft(Mixer& mixer, int frames) {
        std::vector<float> stereo(2 * std::size_t(frames));
        mixer.render(stereo.data(), frames);
        std::vector<float> left;
        for (int n = 0; n < frames; ++n) {
            EXPECT_EQ(stereo[2 * std::size_t(n)], stereo[2 * std::size_t(n) + 1]);
            left.push_back(stereo[2 * std::size_t(n)]);
        }
        return left;
    }

    static void pass(Mixer& mixer, int frames, bool rendered) {
        if (rendered) renderLeft(mixer, frames);
        else mixer.advance(frames);
    }

    std::map<int, Pcm> sounds_;
};

std::vector<int> ids(const Mixer& mixer) {
    std::vector<int> result;
    for (const Mixer::Voice& voice : mixer.playing()) result.push_back(voice.id);
    return result;
}

TEST_F(MixerTest, OnceOnlySoundEndsExactlyAfterItsLength) {
    for (bool rendered : {false, true}) {
        SCOPED_TRACE(rendered ? "render" : "advance");
        Mixer mixer(source());
        mixer.play(kShort, false);
        pass(mixer, kShortLength - 1, rendered);
        EXPECT_TRUE(mixer.isPlaying(kShort));
        pass(mixer, 1, rendered);
        EXPECT_FALSE(mixer.isPlaying(kShort));
        EXPECT_TRUE(mixer.playing().empty());
    }
}

TEST_F(MixerTest, SourceAtAnotherRateLastsItsDuration) {
    Mixer mixer(source());
    mixer.play(kHalfRate, false);
    mixer.advance(2 * kShortLength - 1);
    EXPECT_TRUE(mixer.isPlaying(kHalfRate));
    mixer.advance(1);
    EXPECT_FALSE(mixer.isPlaying(kHalfRate));
}

TEST_F(MixerTest, LoopKeepsPlayingAndWrapsSeamlessly) {
    Mixer mixer(source());
    mixer.play(kSine, true);
    std::vector<float> out = renderLeft(mixer, kSinePeriod * 10 * 3 + 17);
    EXPECT_TRUE(mixer.isPlaying(kSine));
    ASSERT_EQ(mixer.playing().size(), 1u);
    EXPECT_TRUE(mixer.playing()[0].loop);
    // After every wrap the output is still the sine, sample for sample.
    for (std::size_t n = 0; n < out.size(); ++n)
        ASSERT_NEAR(out[n], kSineAmplitude * std::sin(2.0 * std::numbers::pi * double(n % kSinePeriod) / kSinePeriod), 1e-6)
            << "frame " << n;
}

TEST_F(MixerTest, StopEndsAtOnceButFadesOutWithoutACut) {
    Mixer mixer(source());
    mixer.play(kLevel, true);
    mixer.play(kLevel, false);
    renderLeft(mixer, 100);
    mixer.stop(kLevel);
    EXPECT_FALSE(mixer.isPlaying(kLevel));
    EXPECT_TRUE(mixer.playing().empty());
    std::vector<float> tail = renderLeft(mixer, 512);
    EXPECT_GT(tail[0], 0.8f);  // both instances still sound in the first tail sample (their sum limited)
    for (int n = 1; n < kStopTail; ++n) EXPECT_LE(tail[std::size_t(n)], tail[std::size_t(n - 1)]);
    for (std::size_t n = kStopTail; n < tail.size(); ++n) ASSERT_EQ(tail[n], 0.0f) << "frame " << n;
}

TEST_F(MixerTest, SetGainAppliesToPlayingInstancesWithAShortRamp) {
    Mixer mixer(source());
    mixer.play(kLevel, true);
    renderLeft(mixer, 300);
    mixer.setGain(kLevel, 0.25);
    ASSERT_EQ(mixer.playing().size(), 1u);
    EXPECT_DOUBLE_EQ(mixer.playing()[0].gain, 0.25);
    std::vector<float> out = renderLeft(mixer, 400);
    EXPECT_GT(out[0], 0.4f);  // ramping, not jumping
    EXPECT_NEAR(out.back(), 0.125, 1e-6);
    // A later instance starts at the sound's gain.
    mixer.play(kLevel, false);
    EXPECT_DOUBLE_EQ(mixer.playing()[1].gain, 0.25);
}

TEST_F(MixerTest, FadeIsLinearInSampleTimeAndReachesItsTarget) {
    Mixer mixer(source());
    mixer.play(kLevel, true);
    mixer.fadeGain(kLevel, 0.0, 100);  // 4410 samples
    mixer.advance(2205);
    EXPECT_NEAR(mixer.playing()[0].gain, 0.5, 1e-12);
    std::vector<float> out = renderLeft(mixer, 1);
    EXPECT_NEAR(out[0], 0.25, 1e-3);
    mixer.advance(2204);
    EXPECT_NEAR(mixer.gainOf(kLevel), 0.0, 1e-12);
    mixer.advance(kFrame);
    EXPECT_EQ(mixer.gainOf(kLevel), 0.0);
    EXPECT_TRUE(mixer.isPlaying(kLevel));  // a faded loop goes on at gain 0
}

TEST_F(MixerTest, FadeStartsFromThePresentGain) {
    Mixer mixer(source());
    mixer.play(kLevel, true);
    mixer.fadeGain(kLevel, 0.0, 100);
    mixer.advance(2205);
    mixer.fadeGain(kLevel, 1.0, 10);  // from 0.5 to 1 over 441 samples
    mixer.advance(441 / 2 + 1);
    EXPECT_NEAR(mixer.gainOf(kLevel), 0.75, 0.01);
    mixer.setGain(kLevel, 0.3);       // cancels the fade
    mixer.advance(kFrame);
    EXPECT_EQ(mixer.gainOf(kLevel), 0.3);
}

TEST_F(MixerTest, ChangingASoundThatIsNotPlayingIsHarmless) {
    Mixer mixer(source());
    mixer.stop(kMissing);
    mixer.stop(kShort);
    mixer.fadeGain(kShort, 0.0, 500);
    EXPECT_EQ(mixer.gainOf(kShort), 1.0);  // no fade is recorded for a silent sound
    mixer.setGain(kMissing, 0.7);
    EXPECT_FALSE(mixer.isPlaying(kShort));
    EXPECT_TRUE(mixer.playing().empty());
    EXPECT_EQ(renderLeft(mixer, 64), std::vector<float>(64, 0.0f));

    // A gain set while silent is where the next instance starts, from its first sample.
    mixer.setGain(kShort, 0.5);
    mixer.play(kShort, false);
    EXPECT_NEAR(renderLeft(mixer, 1)[0], 0.25, 1e-6);
}

TEST_F(MixerTest, SourcesThatGiveNothingAreNotPlayed) {
    Mixer mixer(source());
    mixer.play(kEmpty, false);
    mixer.play(kMissing, true);
    EXPECT_FALSE(mixer.isPlaying(kEmpty));
    EXPECT_FALSE(mixer.isPlaying(kMissing));
    EXPECT_TRUE(mixer.playing().empty());
    Mixer silent(Mixer::Source{});
    silent.play(kShort, false);
    EXPECT_TRUE(silent.playing().empty());
}

TEST_F(MixerTest, PlayingListsEveryInstanceInStartOrder) {
    Mixer mixer(source());
    mixer.play(kShort, false);
    mixer.play(kSine, true);
    mixer.play(kShort, false);
    mixer.setGain(kSine, 0.8);
    std::vector<Mixer::Voice> voices = mixer.playing();
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(ids(mixer), (std::vector<int>{kShort, kSine, kShort}));
    EXPECT_FALSE(voices[0].loop);
    EXPECT_TRUE(voices[1].loop);
    EXPECT_DOUBLE_EQ(voices[1].gain, 0.8);
    EXPECT_DOUBLE_EQ(voices[2].gain, 1.0);
    mixer.stop(kShort);
    EXPECT_EQ(ids(mixer), (std::vector<int>{kSine}));
}

TEST_F(MixerTest, ManyVoicesPlayTogether) {
    Mixer mixer(source());
    for (int i = 0; i < 40; ++i) mixer.play(i % 2 == 0 ? kShort : kSine, i % 2 != 0);
    EXPECT_EQ(mixer.playing().size(), 40u);
    renderLeft(mixer, kShortLength);
    EXPECT_EQ(mixer.playing().size(), 20u);  // the once-only halves have ended
}

// A stereo sound keeps its sides, also between samples and across its loop seam; a mono
// one sounds the same in both channels. A loud sum is limited in each channel alone.
TEST_F(MixerTest, StereoSoundsKeepTheirSidesAndMonoOnesStayCentred) {
    Pcm wide;
    wide.channels = 2;
    for (int n = 0; n < 100; ++n) {
        wide.samples.push_back(0.25f);                   // left: steady
        wide.samples.push_back(float(n % 2) * 0.25f);  // right: every other frame
    }
    sounds_[20] = wide;
    Pcm slow = wide;
    slow.rate = kRate / 2;
    sounds_[21] = slow;
    ASSERT_EQ(wide.size(), 100u);
    for (int id : {20, 21}) {
        SCOPED_TRACE(id);
        Mixer mixer(source());
        mixer.play(id, true);
        mixer.play(kLevel, false);
        std::vector<float> out(2 * 250);
        mixer.render(out.data(), 250);
        for (int n = 0; n < 250; ++n) {
            ASSERT_FLOAT_EQ(out[2 * std::size_t(n)], 0.25f + kLevelValue) << n;
            // At half rate each output frame between two source frames is their average.
            double right = id == 20 ? (n % 2) * 0.25 : (n % 2 == 0 ? (n / 2) % 2 * 0.25 : 0.125);
            ASSERT_NEAR(out[2 * std::size_t(n) + 1], right + kLevelValue, 1e-6) << n;
        }
    }
    for (int i = 0; i < 4; ++i) sounds_[30 + i] = wide;
    Mixer loud(source());
    for (int i = 0; i < 4; ++i) loud.play(30 + i, true);  // left 1.0, right 0 or 1.0
    std::vector<float> out(2 * 8);
    loud.render(out.data(), 8);
    EXPECT_LT(out[0], 1.0f);
    EXPECT_GT(out[0], 0.8f);
    EXPECT_EQ(out[1], 0.0f);  // the right channel's silence is not pulled by the left's level
}

// The limiter turns a loud sum down under its ceiling at once, not clipping it, and gives
// the level back shortly after the loud moment has passed.
TEST_F(MixerTest, LoudSumIsLimitedIntoRange) {
    Mixer mixer(source());
    for (int i = 0; i < 12; ++i) mixer.play(kLevel, true);
    std::vector<float> out = renderLeft(mixer, 256);
    for (float s : out) {
        ASSERT_LE(std::fabs(s), 0.82f);
        ASSERT_GT(s, 0.8f);  // limited, not silenced
    }
    mixer.setMasterGain(0.1);  // 12 x 0.5 x 0.1 = 0.6: quiet enough to pass unchanged
    out = renderLeft(mixer, kRate / 4);
    EXPECT_NEAR(out.back(), 0.6, 1e-6);
}

// Voice starts, stops and gain changes at the loudest point of a sine must not jump.
TEST_F(MixerTest, ChangesDoNotClick) {
    struct Case {
        const char* name;
        std::function<void(Mixer&)> change;
    };
    const std::vector<Case> cases = {
        {"start", [](Mixer& m) { m.play(kSine, true); }},
        {"stop", [](Mixer& m) { m.stop(kSine); }},
        {"set gain down", [](Mixer& m) { m.setGain(kSine, 0.1); }},
        {"set gain up", [](Mixer& m) { m.setGain(kSine, 2.0); }},
        {"short fade", [](Mixer& m) { m.fadeGain(kSine, 0.0, 1); }},
        {"restart", [](Mixer& m) {
             m.stop(kSine);
             m.play(kSine, false);
         }},
        {"master gain", [](Mixer& m) { m.setMasterGain(0.0); }},
    };
    // The sine's own steepest step, doubled for two instances, plus room for the ramps.
    const double threshold = 2.0 * kSineAmplitude * 2.0 * std::numbers::pi / kSinePeriod + 0.01;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer(source());
        mixer.play(kSine, true);
        const int before = kSinePeakFrame + 2 * kSinePeriod;
        std::vector<float> out = renderLeft(mixer, before);
        c.change(mixer);
        std::vector<float> after = renderLeft(mixer, 2000);
        out.insert(out.end(), after.begin(), after.end());
        double largest = 0;
        for (std::size_t n = 1; n < out.size(); ++n) largest = std::max(largest, double(std::fabs(out[n] - out[n - 1])));
        EXPECT_LT(largest, threshold);
    }
}

// Headless runs only advance: every change of state must land on the same sample.
TEST_F(MixerTest, AdvanceMakesTheSameChangesAsRender) {
    Mixer rendered(source());
    Mixer advanced(source());
    auto both = [&](const std::function<void(Mixer&)>& f) {
        f(rendered);
        f(advanced);
    };
    both([](Mixer& m) {
        m.play(kShort, false);
        m.play(kSine, true);
        m.play(kLevel, true);
        m.fadeGain(kSine, 0.0, 30);
    });
    std::vector<float> scratch(2 * kFrame);
    for (int frame = 0; frame < 12; ++frame) {
        if (frame == 3) both([](Mixer& m) { m.stop(kLevel); });
        if (frame == 5) both([](Mixer& m) {
            m.setGain(kSine, 0.6);
            m.play(kShort, false);
        });
        if (frame == 7) both([](Mixer& m) { m.fadeGain(kSine, 1.0, 40); });
        rendered.render(scratch.data(), kFrame);
        advanced.advance(kFrame);
        std::vector<Mixer::Voice> a = rendered.playing();
        std::vector<Mixer::Voice> b = advanced.playing();
        ASSERT_EQ(a.size(), b.size()) << "frame " << frame;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].id, b[i].id);
            EXPECT_EQ(a[i].gain, b[i].gain);
            EXPECT_EQ(a[i].loop, b[i].loop);
        }
    }
    EXPECT_EQ(ids(advanced), (std::vector<int>{kSine}));
    // Positions and gains reached are the same too: what each plays next is the same.
    both([](Mixer& m) { m.play(kShort, false); });
    EXPECT_EQ(renderLeft(rendered, kFrame), renderLeft(advanced, kFrame));
}

// Advancing in blocks of any length (a sound ending inside one, a loop wrapping several times
// in one) leaves each sound where rendering sample by sample leaves it.
TEST_F(MixerTest, AdvancingInBlocksMatchesRenderingWhateverTheBlock) {
    for (int block : {1, 7, 735, 999, 1000, 1001, 4410, 50000}) {
        Mixer rendered(source());
        Mixer advanced(source());
        for (Mixer* m : {&rendered, &advanced}) {
            // Quiet enough together that rendering never needs the limiter.
            m->setGain(kShort, 0.2);
            m->setGain(kHalfRate, 0.2);
            m->play(kShort, false);
            m->play(kSine, true);
            m->play(kHalfRate, false);
        }
        std::vector<float> scratch(2 * std::size_t(block));
        for (int i = 0; i < 3; ++i) {
            rendered.render(scratch.data(), block);
            advanced.advance(block);
        }
        EXPECT_EQ(ids(rendered), ids(advanced)) << "blocks of " << block;
        EXPECT_EQ(renderLeft(rendered, kFrame), renderLeft(advanced, kFrame)) << "blocks of " << block;
    }
}

// A loop whose samples count up (sample i is i / length), so the output shows the position.
std::shared_ptr<Pcm> countingLoop(int length) {
    auto pcm = std::make_shared<Pcm>();
    for (int i = 0; i < length; ++i) pcm->samples.push_back(float(0.5 * i / length));
    return pcm;
}

// A track that is still being made plays as silence of its length, takes its samples at the
// position it has reached, lets them go while it is silent for good and takes them back
// when it is heard again; what plays is the same throughout.
TEST(MixerSources, PendingAndReleasedSamplesKeepThePosition) {
    constexpr int kLength = 20000;
    std::shared_ptr<const Pcm> current;
    auto pending = std::make_shared<Pcm>();
    pending->pendingLength = kLength;
    current = pending;
    Mixer mixer([&current](int) { return current; });
    mixer.play(kLevel, true);
    std::vector<std::shared_ptr<const Pcm>> released;
    std::vector<float> out(2 * kFrame);
    mixer.render(out.data(), kFrame);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0; }));
    mixer.refreshSources(released);  // still pending: nothing to take
    EXPECT_TRUE(released.empty());

    const std::shared_ptr<Pcm> made = countingLoop(kLength);
    current = made;
    mixer.refreshSources(released);
    EXPECT_EQ(released.size(), 1u);  // the pending stand-in
    released.clear();
    mixer.render(out.data(), kFrame);  // fades in over its first 5 ms
    mixer.render(out.data(), kFrame);
    // Two frames have passed since the start: the sample heard now is the one there.
    EXPECT_NEAR(out[0], 0.5 * (2 * kFrame) / kLength, 1e-4);

    mixer.setGain(kLevel, 0);
    mixer.render(out.data(), kFrame);
    current = nullptr;  // the source has dropped it too
    mixer.refreshSources(released);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], made);
    EXPECT_TRUE(mixer.isPlaying(kLevel));
    released.clear();
    mixer.setGain(kLevel, 1);
    mixer.refreshSources(released);  // heard again, but the source has nothing yet
    mixer.render(out.data(), kFrame);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0; }));
    current = made;
    mixer.refreshSources(released);
    mixer.render(out.data(), kFrame);
    mixer.render(out.data(), kFrame);
    EXPECT_NEAR(out[0], 0.5 * (6 * kFrame) / kLength, 1e-4);
    EXPECT_EQ(ids(mixer), std::vector<int>{kLevel});
}

// Instances that end hand their samples over at the next refresh, not in the audio thread.
TEST(MixerSources, EndedInstancesAreLetGoAtTheNextRefresh) {
    auto once = std::make_shared<const Pcm>(steady(kShortLength, kLevelValue));
    Mixer mixer([&once](int) { return once; });
    mixer.play(kShort, false);
    std::vector<float> out(2 * 2 * kShortLength);
    mixer.render(out.data(), 2 * kShortLength);
    EXPECT_FALSE(mixer.isPlaying(kShort));
    EXPECT_EQ(once.use_count(), 2);  // the mixer still holds it
    std::vector<std::shared_ptr<const Pcm>> released;
    mixer.refreshSources(released);
    ASSERT_EQ(released.size(), 1u);
    released.clear();
    EXPECT_EQ(once.use_count(), 1);
}

}  // namespace
}  // namespace orb
