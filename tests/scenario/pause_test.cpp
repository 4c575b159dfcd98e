// The pause: which rooms open it, the frozen world, the menu's guard, cursor and entries,
// and the quicksave it writes.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/core/audio_routines.hpp"
#include "game/level/camera.hpp"
#include "platform/base64.hpp"
#include "scenario.hpp"
#include "game/ship/ship_kinds.hpp"

namespace orb::test {
namespace {

Scenario inRoom(const std::string& room, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--room-file", fixture("level/" + room + ".room"), "--room", room};
    args.insert(args.end(), extra.begin(), extra.end());
    Scenario s(args);
    s.run(1);
    return s;
}

CameraFields& cam(Scenario& s) { return s.first("camera")->fieldsOf<CameraFields>(); }

std::string keys(std::initializer_list<std::pair<int, const char*>> taps) {
    std::string out;
    for (auto [frame, key] : taps)
        out += std::to_string(frame) + " down " + key + "\n" + std::to_string(frame + 1) + " up " + key + "\n";
    return out;
}

TEST(Pause, OpensOnlyInPlayableLevels) {
    struct Case { const char* room; bool opens; };
    const Case cases[] = {{"level1", true},          {"secretLevel1", true}, {"snailLevel", true},
                          {"levelFinale", false},    {"level1_blocked", false}};
    for (const Case& c : cases) {
        for (const char* key : {"Enter", "Escape"}) {
            Scenario s = inRoom(c.room);
            s.script(keys({{3, key}}));
            s.run(2);
            EXPECT_EQ(s.game().g.pause, c.opens ? 1 : 0) << c.room << " " << key;
        }
    }
    Scenario test({"--room", "testRoom"});
    test.script(keys({{3, "Enter"}}));
    test.run(3);
    EXPECT_EQ(test.game().g.pause, 0) << "the test room cannot be paused";
    Scenario menu({"--room", "room_mainMenu"});
    menu.script(keys({{3, "Escape"}}));
    menu.run(3);
    EXPECT_EQ(menu.game().g.pause, 0);
    Scenario pad = inRoom("level2");
    pad.script("3 pad0 down start\n");
    pad.run(2);
    EXPECT_EQ(pad.game().g.pause, 1);
}

// A pad pulled out mid-level pauses where a pause is allowed; one plugged in does not, and
// pulling out a pad while paused leaves the pause as it is.
TEST(Pause, PadPulledOutPausesTheLevel) {
    Scenario level = inRoom("level1");
    level.script("2 pad0 connect\n3 pad0 down face1\n6 pad0 disconnect\n6 pad1 connect\n");
    level.run(4);
    EXPECT_EQ(level.game().g.pause, 0) << "plugging a pad in and flying with it";
    level.run(1);
    EXPECT_EQ(level.game().g.pause, 1);
    level.script("8 pad1 disconnect\n");
    level.run(3);
    EXPECT_EQ(level.game().g.pause, 1);
    for (const char* room : {"levelFinale", "level1_blocked"}) {
        Scenario s = inRoom(room);
        s.script("2 pad0 connect\n4 pad0 disconnect\n");
        s.run(4);
        EXPECT_EQ(s.game().g.pause, 0) << room;
    }
}

// A pause opened on the frame a room change is due ends with the room it was opened in; the
// next room starts running, even one that could not be paused (SAVE there would store it).
TEST(Pause, EnteringARoomClosesAPauseOpenedOnTheSameFrame) {
    for (const char* target : {"level2", "levelFinale", "room_gameOver"}) {
        Scenario s = inRoom("level1");
        s.script(keys({{5, "Escape"}}));
        s.run(3);
        s.game().rt.gotoRoom(s.game().rt.roomIndex(target));
        s.run(1);
        EXPECT_EQ(s.room(), target);
        EXPECT_EQ(s.game().g.pause, 0) << target;
        EXPECT_FALSE(cam(s).pause.pauseBG.has_value()) << target;
        s.run(3);
        EXPECT_EQ(s.game().g.pause, 0) << target;
        for (Entity* e : s.game().rt.allEntities()) EXPECT_TRUE(e->active) << target << " " << e->kind;
    }
}

TEST(Pause, FreezesTheWorldAndTheClock) {
    Scenario s = inRoom("level1");
    s.script("3 down Space\n" + keys({{10, "Escape"}}));
    s.run(9);
    double clock = s.game().g.timeCounter;
    ASSERT_GT(clock, 0);
    s.run(5);
    EXPECT_EQ(s.game().g.pause, 1);
    EXPECT_FALSE(s.first("camera") == nullptr);
    EXPECT_EQ(s.game().rt.count(shipKinds(s.game()).player), 0) << "the frozen ship is not present";
    EXPECT_TRUE(cam(s).pause.pauseBG.has_value());
    double frozen = s.game().g.timeCounter;
    s.run(30);
    EXPECT_EQ(s.game().g.timeCounter, frozen);
    for (const PlayingSound& p : s.game().audio().playing()) {
        if (p.sound == snd::engine) {
            EXPECT_EQ(p.gain, 0);
        }
    }
    EXPECT_LE(frozen - clock, 1);
}

TEST(Pause, TwoFrameGuardThenBackResumes) {
    Scenario s = inRoom("level1");
    // Escape opens the pause in frame 3; a confirm in the pause's second frame is ignored.
    s.script(keys({{3, "Escape"}, {4, "Enter"}}));
    s.run(2);
    EXPECT_EQ(s.game().g.pause, 1);
    EXPECT_EQ(s.game().g.pauseTimer, 1);
    s.run(1);
    EXPECT_EQ(s.game().g.pauseTimer, 2);
    EXPECT_EQ(s.game().g.pause, 1) << "the second frame of the pause ignores a choice";
    s.run(1);
    s.script(keys({{6, "Escape"}}));
    s.run(1);
    EXPECT_EQ(s.game().g.pause, 0) << "back closes the pause from its third frame on";
    EXPECT_FALSE(cam(s).pause.pauseBG.has_value());
    EXPECT_EQ(s.count("player"), 0) << "thawed in the following frame";
    s.run(1);
    EXPECT_EQ(s.count("player"), 1);
}

TEST(Pause, CursorStopsAtTheEndsWithASoundAndReopensOnResume) {
    Scenario s = inRoom("level1");
    s.script(keys({{3, "Enter"}, {6, "Up"}, {8, "Down"}, {10, "Down"}, {12, "Down"}, {14, "Down"}, {16, "Down"}}));
    s.run(5);
    s.run(1);  // up on RESUME
    EXPECT_EQ(cam(s).pause.pauseMpos, 0);
    bool moveSound = false;
    for (auto& p : s.game().audio().playing()) moveSound = moveSound || p.sound == snd::menuMove;
    EXPECT_TRUE(moveSound);
    s.run(10);
    EXPECT_EQ(cam(s).pause.pauseMpos, 3) << "SAVE menu has four entries, no wrap-around";
    // Leave with back, open again: the cursor is back on RESUME.
    s.script(keys({{20, "Escape"}, {24, "Enter"}}));
    s.run(10);
    EXPECT_EQ(s.game().g.pause, 1);
    EXPECT_EQ(cam(s).pause.pauseMpos, 0);
}

TEST(Pause, EntriesByMode) {
    struct Case { const char* mode; std::vector<const char*> downs; const char* room; };
    const Case cases[] = {
        {"speedrun", {"Down"}, "level1"},             // RETRY: a new run in level1
        {"solo", {"Down"}, "level2"},                  // RETRY: the same level again
        {"solo", {"Down", "Down"}, "room_levelSelect"},   // QUIT from a single level
        {"speedrun", {"Down", "Down"}, "room_mainMenu"},
        {"arcade", {"Down", "Down", "Down"}, "room_mainMenu"},  // QUIT with SAVE shown
        {"arcade", {}, "level2"},                      // RESUME
    };
    for (const Case& c : cases) {
        Scenario s = inRoom("level2", {"--set", std::string("gameMode=") + c.mode});
        s.game().g.deaths = 5;
        s.game().g.timeCounter = 77;
        std::string script = keys({{3, "Enter"}});
        int f = 6;
        for (const char* k : c.downs) script += keys({{f, k}}), f += 2;
        script += keys({{f, "Enter"}});
        s.script(script);
        s.run(f - 2);  // the first frame already ran
        int roomFrameBefore = s.game().rt.roomFrame();
        s.run(1);
        EXPECT_EQ(s.game().g.pause, 0) << c.mode;
        EXPECT_EQ(s.room(), c.room) << c.mode << " " << c.downs.size();
        bool retry = c.downs.size() == 1;
        if (retry) {
            EXPECT_EQ(s.game().g.deaths, 0);
            EXPECT_LT(s.game().rt.roomFrame(), roomFrameBefore) << "the room was entered again";
        } else {
            EXPECT_EQ(s.game().g.deaths, 5);
        }
    }
}

TEST(Pause, BackAndAChoiceInOneFrameCloseAndCarryOut) {
    Scenario s = inRoom("level2", {"--set", "gameMode=speedrun"});
    s.script(keys({{3, "Enter"}, {6, "Down"}}) + "8 down Escape\n8 down Enter\n");
    s.run(7);
    EXPECT_EQ(s.game().g.pause, 0);
    EXPECT_EQ(s.room(), "level1") << "RETRY was carried out as well";
}

TEST(Quicksave, SaveWritesTheEightKeysInOrderAndGoesToTheMenu) {
    std::string dir = freshSaveDir();
    Scenario s({"--room-file", fixture("level/level5.room"), "--room", "level5", "--set", "gameMode=challenge"}, dir);
    s.run(1);
    s.script(keys({{3, "Enter"}, {6, "Down"}, {8, "Down"}, {10, "Enter"}}));
    s.run(2);
    ASSERT_EQ(s.game().g.pause, 1);
    GameGlobals& g = s.game().g;
    g.deaths = 3, g.timer = 1, g.timeCounter = 1000, g.secretCollectibles = 2, g.slowTimer = 45;
    s.run(7);
    EXPECT_EQ(s.room(), "room_mainMenu");
    std::ifstream in(dir + "/orbivaneQuickSave.sav");
    std::stringstream text;
    text << in.rdbuf();
    const std::string want = "[save_dnt]\n"
                             "gameMode=\"" + base64Encode("challenge") + "\"\n"
                             "level=\"" + base64Encode("6") + "\"\n"
                             "deaths=\"" + base64Encode("3") + "\"\n"
                             "timer=\"" + base64Encode("1") + "\"\n"
                             "time=\"" + base64Encode("1000") + "\"\n"
                             "token=\"" + base64Encode("2") + "\"\n"
                             "timeDisp=\"" + base64Encode("00:16.66") + "\"\n"
                             "slowtime=\"" + base64Encode("45") + "\"\n";
    EXPECT_EQ(text.str(), want);
    EXPECT_EQ(base64Encode("challenge"), "Y2hhbGxlbmdl");
}

long commits(Scenario& s) {
    const auto* calls = s.game().console().calls();
    return std::count_if(calls->begin(), calls->end(), [](const ServiceCall& c) { return c.call == "commitSaveData"; });
}

// A save that cannot be written (here a folder stands where the save goes) is never shown as a
// success: the pause stays open over the run, with a line saying so, until the player chooses.
TEST(Quicksave, FailedSaveKeepsThePauseOpenAndSaysSo) {
    std::string dir = freshSaveDir();
    std::filesystem::create_directories(dir + "/orbivaneQuickSave.sav/taken");
    Scenario s({"--room-file", fixture("level/level5.room"), "--room", "level5", "--set", "gameMode=challenge"}, dir);
    s.run(1);
    s.game().canvas.setRasterize(true);
    s.script(keys({{3, "Enter"}, {6, "Down"}, {8, "Down"}, {10, "Enter"}, {14, "Escape"}}));
    s.run(9);
    ASSERT_EQ(cam(s).pause.pauseMpos, 2) << "the cursor is on SAVE";
    const std::vector<Pixel> beforeSave = s.game().canvas.pixels();
    const long commitsBefore = commits(s);
    s.run(2);
    EXPECT_EQ(s.room(), "level5") << "the run is not thrown away";
    EXPECT_EQ(s.game().g.pause, 1);
    EXPECT_EQ(cam(s).pause.saveFailed, 1);
    EXPECT_NE(s.game().canvas.pixels(), beforeSave) << "the failure is shown";
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/orbivaneQuickSave.sav/taken"));
    EXPECT_EQ(commits(s), commitsBefore) << "nothing to commit";
    s.run(4);  // Back resumes the run, and the message goes with the pause
    EXPECT_EQ(s.game().g.pause, 0);
    EXPECT_EQ(cam(s).pause.saveFailed, 0);
    EXPECT_EQ(s.room(), "level5");
}

TEST(Quicksave, OnlySaveableModesShowSave) {
    // In a single level the third entry is QUIT, not SAVE.
    std::string dir = freshSaveDir();
    Scenario s({"--room-file", fixture("level/level5.room"), "--room", "level5", "--set", "gameMode=solo"}, dir);
    s.run(1);
    s.script(keys({{3, "Enter"}, {6, "Down"}, {8, "Down"}, {10, "Enter"}}));
    s.run(10);
    EXPECT_EQ(s.room(), "room_levelSelect");
    EXPECT_FALSE(std::ifstream(dir + "/orbivaneQuickSave.sav").good());
}

}  // namespace
}  // namespace orb::test
