// A run on a machine the caller brings, as the windowed game starts one: the window's events
// and the input script both reach the frame, --record writes what the frames saw, and a closed
// window ends the run before another frame.
#include <fstream>
#include <sstream>

#include "art/sound_bank.hpp"
#include "platform/mixer.hpp"
#include "platform/mixer_audio.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

TEST(Session, WindowedStylePollScriptAndRecordingShareTheFrame) {
    const std::string dir = freshSaveDir();
    std::ofstream(dir + "/script.input") << "3 down Space\n4 up Space\n";
    Options o;
    o.saveDir = dir + "/save";
    o.input = dir + "/script.input";
    o.record = dir + "/recorded.input";
    std::string error;
    auto session = Session::prepare(o, error);
    ASSERT_TRUE(session) << error;
    EXPECT_EQ(session->saveDir(), o.saveDir);

    SoundBank bank{true};
    Mixer mixer{[&bank](int id) { return bank.get(id); }};
    MixerAudio audio{mixer};
    WindowService window;
    StoreService store;
    ConsoleService console;
    ASSERT_TRUE(session->start({&audio, &window, &store, &console, [] { return std::uint64_t(0); }}, 1, error)) << error;

    const int left = *keyCodeFromName("Left");
    int polls = 0;
    const auto poll = [&](InputState& input) {
        ++polls;
        if (polls == 2) input.setKey(left, true);
        if (polls == 5) input.setKey(left, false);
        return polls < 7;  // the window closes before the seventh frame
    };
    bool leftHeldAtFrame3 = false;
    while (session->frame(poll))
        if (session->framesRun() == 3) leftHeldAtFrame3 = session->game().input().held(left);
    EXPECT_TRUE(leftHeldAtFrame3);
    EXPECT_EQ(session->framesRun(), 6);
    EXPECT_TRUE(session->finish(error)) << error;
    std::stringstream recorded;
    recorded << std::ifstream(o.record).rdbuf();
    EXPECT_EQ(recorded.str(), "# recorded input\n2 down Left\n3 down Space\n4 up Space\n5 up Left\n");
}

TEST(Session, UnwritableRecordingFailsBeforeTheGameStarts) {
    const std::string dir = freshSaveDir();
    Options o;
    o.saveDir = dir + "/save";
    o.record = dir + "/no/such/folder/recorded.input";
    std::string error;
    EXPECT_EQ(Session::prepare(o, error), nullptr);
    EXPECT_EQ(error, "cannot write the recording '" + o.record + "'");
    EXPECT_FALSE(std::filesystem::exists(o.saveDir));
}

}  // namespace
}  // namespace orb::test
