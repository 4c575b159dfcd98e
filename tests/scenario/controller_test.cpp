// The controller's other duties: store screenshots, the demo idle restart, the gate.
#include <filesystem>

#include "game/level/camera.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

TEST(Controller, StoreScreenshotRequestSavesAPngAndHandsItOver) {
    std::string dir = freshSaveDir();
    Scenario s({"--room", "testRoom"}, dir);
    s.run(3);
    auto* store = dynamic_cast<RecordingStore*>(&s.game().store());
    ASSERT_NE(store, nullptr);
    store->requestScreenshot();
    s.run(1);
    ASSERT_EQ(store->calls()->size(), 1u);
    const ServiceCall& c = store->calls()->front();
    EXPECT_EQ(c.call, "screenshot");
    const std::string file = c.textArgs.at(0).second;
    EXPECT_EQ(file.rfind("Orbivane_", 0), 0u);
    EXPECT_EQ(file.substr(file.size() - 4), ".png");
    // The first dot must come before the one of the extension, as in a name ending in 12.34.png; a
    // whole number would leave the extension's dot as the first.
    EXPECT_NE(file.find('.'), file.size() - 4) << "the number has two decimals: " << file;
    EXPECT_EQ(c.numberArgs.at(0).second, 1280);
    EXPECT_EQ(c.numberArgs.at(1).second, 720);
    EXPECT_TRUE(std::filesystem::exists(dir + "/" + file));
}

// A store that is not running still asks for a screenshot here, and writes down what it is
// handed: nothing may reach it, and no picture is written.
class StoppedStore : public RecordingStore {
public:
    bool isRunning() const override { return false; }
};

TEST(Controller, ScreenshotRequestsNeedARunningStore) {
    const std::string dir = freshSaveDir();
    Scenario s({"--room", "testRoom"}, dir);
    s.run(3);
    StoppedStore stopped;
    StoreService* const running = s.game().sv.store;
    // The stopped store stands in for two frames only. Declared after the scenario, it is
    // destroyed first, so the running store goes back before the checks and the game is not left
    // pointing at a dead object.
    s.game().sv.store = &stopped;
    stopped.requestScreenshot();
    s.run(2);
    s.game().sv.store = running;
    EXPECT_TRUE(stopped.calls()->empty());
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_NE(entry.path().extension(), ".png") << entry.path();
}

TEST(Controller, DemoBuildRestartsAfter1800IdleFrames) {
    Scenario s({"--room", "testRoom", "--set", "demo=1"});
    s.run(1800);
    EXPECT_EQ(s.room(), "testRoom");
    s.run(1);
    EXPECT_EQ(s.room(), "room_startup");
    EXPECT_EQ(s.count("camera"), 1) << "a restart makes the controller anew, once";
    EXPECT_EQ(s.game().g.demo, 0) << "start-up ran again with the build's flags";
}

TEST(Controller, InputKeepsTheDemoAwakeAndNonDemoBuildsNeverRestart) {
    Scenario demo({"--room", "testRoom", "--set", "demo=1"});
    // Without input the restart would come in frame 1801, as the test above shows; a key tapped at
    // frame 1000 puts it off.
    demo.script("1000 down Left\n1001 up Left\n");
    demo.run(1801);
    EXPECT_EQ(demo.room(), "testRoom");
    Scenario plain({"--room", "testRoom"});
    plain.run(2000);
    EXPECT_EQ(plain.room(), "testRoom");
    // The timer passes 1800 here too, so it is the demo flag, not a stopped timer, that decides
    // whether the room restarts.
    EXPECT_GT(plain.first("camera")->fieldsOf<CameraFields>().demoTimer, 1800);
}

TEST(Controller, ShipThroughTheGateWinsAndOpensTheSecretRoute) {
    std::string dir = freshSaveDir();
    Scenario s({"--room-file", fixture("level/gate.room"), "--room", "level11", "--set", "secretCollectibles=10"}, dir);
    keepAsShipped(s);
    s.run(1);
    s.script("3 down Space\n");
    // Ends with the first frame that has a win object, so the checks below see the state right at
    // the win; 60 frames without one fail the next assertion.
    for (int i = 0; i < 60 && s.count("win") == 0; ++i) s.run(1);
    ASSERT_EQ(s.count("win"), 1);
    EXPECT_EQ(s.count("player_fade"), 1);
    EXPECT_EQ(s.game().g.gateLive, 1);
    EXPECT_EQ(s.game().g.ach[3], 1);
    auto* store = dynamic_cast<RecordingStore*>(&s.game().store());
    ASSERT_FALSE(store->calls()->empty());
    // The array counts achievements from 0 and the store's names from 1, so ach[3] goes out as
    // ach4, and as the last call.
    EXPECT_EQ(store->calls()->back().textArgs.at(0).second, "ach4");
}

}  // namespace
}  // namespace orb::test
