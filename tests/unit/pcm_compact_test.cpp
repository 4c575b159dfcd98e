// Music tracks are kept as 16-bit samples: they must play as their float form does, to
// within one 16-bit step, and samples past full scale are clamped, not wrapped.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/mixer.hpp"

namespace orb {
namespace {

std::vector<float> render(const Pcm& pcm, int frames) {
    Mixer mixer([&pcm](int) { return std::shared_ptr<const Pcm>(std::shared_ptr<void>(), &pcm); });  // not owned
    mixer.play(10, true);
    std::vector<float> out(std::size_t(frames) * 2, 0.0f);
    mixer.render(out.data(), frames);
    return out;
}

TEST(PcmCompact, PlaysAsTheFloatSamplesWithinOneStep) {
    Pcm wide;
    for (int n = 0; n < 5000; ++n) wide.samples.push_back(float(0.7 * std::sin(2 * std::numbers::pi * n / 97.3)));
    Pcm compact = wide;
    compact.makeCompact();
    EXPECT_TRUE(compact.samples.empty());
    ASSERT_EQ(compact.size(), wide.size());
    const auto a = render(wide, 4000), b = render(compact, 4000);
    double worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, double(std::fabs(a[i] - b[i])));
    EXPECT_LE(worst, 1.0 / 32767);
    EXPECT_GT(std::fabs(a[1000]), 0.01);  // something was heard
}

TEST(PcmCompact, ClampsPastFullScale) {
    Pcm pcm;
    pcm.samples = {2.0f, -3.0f, 1.0f, -1.0f, 0.0f, std::nextafter(0.0f, 1.0f)};
    pcm.makeCompact();
    EXPECT_EQ(pcm.compact, (std::vector<std::int16_t>{32767, -32767, 32767, -32767, 0, 0}));
    EXPECT_DOUBLE_EQ(pcm.at(0), 1.0);
}

}  // namespace
}  // namespace orb
