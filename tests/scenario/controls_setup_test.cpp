// The controls page, driven by key taps: binding a key and a pad button, a key taken from
// another action, refusals that keep the menus reachable, reset, backing out, and what
// keyConfig.cfg holds afterwards; and a rebound thrust flying the ship.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/core/bindings.hpp"
#include "game/core/rooms.hpp"
#include "game/menus/menu_list.hpp"
#include "screen_driver.hpp"
#include "text_log.hpp"

namespace orb::test {
namespace {

struct SetupRun {
    std::string dir = freshSaveDir();
    Scenario s;
    explicit SetupRun(const std::string& room = "room_controlsSetup") : s({"--room", room, "--set", "platform=1"}, dir) {
        s.run(1);
    }
    Entity* page() { return s.first("controlsSetup"); }
    const Bindings& b() { return s.game().g.bindings; }
    double saved(const char* key, const char* section = "keyConfig") {
        return savedValue(dir, "keyConfig.cfg", section, key);
    }
    // Moves to a row and column of the table from where the cursor stands.
    void to(int row, int column) {
        auto& f = page()->fieldsOf<MenuFields>();
        while (int(f.mpos) < row) tapNow(s, "Down");
        while (int(f.mpos) > row) tapNow(s, "Up");
        for (int i = 0; i < 3; ++i) tapNow(s, "Left");
        for (int i = 0; i < column; ++i) tapNow(s, "Right");
    }
    // Picks the cell, then presses `key` (an input-script key name) for it.
    void bind(int row, int column, const char* key) {
        to(row, column);
        tapNow(s, "Enter");
        tapNow(s, key);
    }
    void bindPad(int row, const char* button) {
        to(row, 2);
        tapNow(s, "Enter");
        const std::string at = std::to_string(s.frame() + 1), off = std::to_string(s.frame() + 2);
        s.script(at + " pad0 down " + button + "\n" + off + " pad0 up " + button + "\n");
        s.run(2);
    }
    std::vector<std::string> shown() {
        TextLog log(s.game().canvas);
        s.run(1);
        return log.texts();
    }
    bool says(const std::string& text) {
        for (const std::string& t : shown())
            if (t == text) return true;
        return false;
    }
};

constexpr int kThrust = int(Action::thrust), kSlow = int(Action::slow), kPause = int(Action::pause);
constexpr int kConfirm = int(Action::confirm), kBack = int(Action::back);
constexpr int kResetRow = kActionCount, kBackRow = kActionCount + 1;

TEST(ControlsSetup, ABoundKeyIsTakenFromTheOtherActionAndStored) {
    SetupRun r;
    EXPECT_FALSE(r.b().custom) << "the long-standing layout until the player binds";
    r.bind(kThrust, 0, "Q");
    EXPECT_TRUE(r.b().custom);
    EXPECT_EQ(r.b().of(Action::thrust).keys, (std::array<int, 2>{key::letter('Q'), key::Space}));
    EXPECT_EQ(r.b().of(Action::slow).keys, (std::array<int, 2>{key::letter('X'), kNoKey}))
        << "slow time keeps X, moved to its first slot";
    EXPECT_TRUE(r.says("Q taken from Slow Time"));
    EXPECT_EQ(r.saved("key_thrust"), key::letter('Q'));
    EXPECT_EQ(r.saved("key_slowButton"), key::letter('X')) << "the long-standing key name holds the first slot";
    EXPECT_EQ(r.saved("key_slowButton2"), 0);
    EXPECT_EQ(r.saved("customBindings"), 1);
    EXPECT_EQ(r.s.game().g.key_slowButton, key::letter('X'));
    // A key of the same action's other slot moves rather than doubles.
    r.bind(kThrust, 1, "Q");
    EXPECT_EQ(r.b().of(Action::thrust).keys, (std::array<int, 2>{key::letter('Q'), kNoKey}));
    // Flight and menus are read apart: Z may confirm and thrust at once.
    r.bind(kConfirm, 1, "Z");
    r.bind(kThrust, 1, "Z");
    EXPECT_EQ(r.b().of(Action::confirm).keys[1], key::letter('Z'));
    EXPECT_EQ(r.b().of(Action::thrust).keys[1], key::letter('Z'));
}

TEST(ControlsSetup, RefusesWhatWouldLeaveAnActionWithNothingToPress) {
    SetupRun r;
    const Bindings before = r.b();
    r.bind(kThrust, 1, "Enter");  // pause's only key
    EXPECT_TRUE(r.says("Refused: Enter is the only key of Pause"));
    EXPECT_EQ(r.b().of(Action::pause), before.of(Action::pause));
    EXPECT_EQ(r.b().of(Action::thrust), before.of(Action::thrust));
    r.bindPad(kBack, "face1");  // confirm's only button
    EXPECT_TRUE(r.says("Refused: The pad needs a button for Confirm"));
    EXPECT_EQ(r.b().of(Action::back).pad, int(PadButton::Face2));
    EXPECT_EQ(r.saved("customBindings"), -12345) << "nothing refused reaches the file";
    // Escape is the way back and binds nothing.
    r.to(kPause, 1);
    tapNow(r.s, "Enter");
    EXPECT_EQ(r.page()->fieldsOf<MenuFields>().mpos, kPause);
    tapNow(r.s, "Escape");
    EXPECT_EQ(r.b().of(Action::pause).keys[1], kNoKey);
    EXPECT_TRUE(r.says("Not changed"));
    EXPECT_EQ(r.s.room(), "room_controlsSetup") << "Escape while waiting only cancels";
}

TEST(ControlsSetup, PadButtonsBindAndMove) {
    SetupRun r;
    r.bindPad(kThrust, "rshoulder");
    EXPECT_EQ(r.b().of(Action::thrust).pad, int(PadButton::RShoulder));
    EXPECT_EQ(r.b().of(Action::slow).pad, kNoPadButton);
    EXPECT_TRUE(r.says("Button taken from Slow Time"));
    EXPECT_EQ(r.saved("pad_thrust", "padConfig"), int(PadButton::RShoulder));
    EXPECT_EQ(r.saved("pad_slow", "padConfig"), 14) << "none";
    EXPECT_EQ(r.saved("pad_confirm", "padConfig"), -1) << "the build's own button";
}

TEST(ControlsSetup, ResetBringsBackTheLongStandingLayout) {
    SetupRun r;
    r.bind(kSlow, 0, "K");
    r.bindPad(kThrust, "face4");
    ASSERT_TRUE(r.b().custom);
    r.to(kResetRow, 0);
    tapNow(r.s, "Enter");
    EXPECT_EQ(r.b(), defaultBindings(false));
    EXPECT_TRUE(r.says("Controls reset to defaults"));
    EXPECT_EQ(r.saved("customBindings"), 0);
    EXPECT_EQ(r.saved("key_slowButton"), key::letter('Q'));
    EXPECT_EQ(r.saved("pad_thrust", "padConfig"), -1);
}

TEST(ControlsSetup, BackOutToWhereThePageWasOpened) {
    {
        SetupRun r("room_settings");
        tapNow(r.s, "Enter");  // Change Controls
        ASSERT_EQ(r.s.room(), "room_controlsSetup");
        tapNow(r.s, "Escape");
        EXPECT_EQ(r.s.room(), "room_settings");
        tapNow(r.s, "Escape");
        EXPECT_EQ(r.s.room(), "room_options");
    }
    {
        SetupRun r("room_showControlsMenu");
        r.s.run(6);
        tapNow(r.s, "Tab");
        ASSERT_EQ(r.s.room(), "room_controlsSetup");
        r.to(kBackRow, 0);
        tapNow(r.s, "Enter");
        EXPECT_EQ(r.s.room(), "room_showControlsMenu");
    }
    {
        // With the player's own layout, Escape still backs out though no row names it.
        SetupRun r;
        r.bind(kBack, 0, "B");
        r.bind(kBack, 1, "N");
        tapNow(r.s, "Escape");
        EXPECT_EQ(r.s.room(), "room_settings");
    }
}

TEST(ControlsSetup, TheControlsScreenShowsTheBindings) {
    SetupRun r;
    r.bind(kThrust, 0, "K");
    r.s.game().rt.gotoRoom(room_showControlsMenu);
    r.s.run(1);
    const std::vector<std::string> texts = r.shown();
    // The player's layout lists each action with its own keys, turning split in two.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "LEFT"), texts.end());
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "TURN"), 1) << "TURN only on the pad picture";
}

// Holds a key from frame 3 in the open room: how far the ship rose.
double riseWhileHolding(const std::string& dir, const char* key) {
    Scenario s({"--room-file", fixture("flight/open_room.room"), "--room", "testRoom"}, dir);
    s.run(2);
    const double y0 = s.first("player")->y;
    s.script(std::string("3 down ") + key + "\n");
    s.run(40);
    return y0 - s.first("player")->y;
}

TEST(ControlsSetup, AReboundThrustFliesTheShip) {
    const std::string dir = freshSaveDir();
    const double falling = riseWhileHolding(dir, "K");
    EXPECT_GT(riseWhileHolding(dir, "Up"), falling) << "the long-standing layout: Up thrusts, K does nothing";
    std::ofstream(dir + "/keyConfig.cfg") << "[keyConfig]\ncustomBindings=1\nkey_thrust=75\n";
    const double withK = riseWhileHolding(dir, "K");
    EXPECT_GT(withK, falling);
    EXPECT_EQ(riseWhileHolding(dir, "Space"), withK) << "Space keeps the second slot";
    EXPECT_EQ(riseWhileHolding(dir, "Up"), falling) << "Up no longer thrusts: K took its slot";
}

// The layout a replay carries: read back exactly, and anything else refused.
TEST(ControlsSetup, TheLayoutAsAReplayCarriesIt) {
    Bindings own = defaultBindings(false);
    own.custom = true;
    ASSERT_TRUE(bindKey(own, Action::thrust, 0, key::letter('K')).done);
    ASSERT_TRUE(bindPadButton(own, Action::slow, int(PadButton::LTrigger)).done);
    Bindings read;
    ASSERT_TRUE(bindingsFromText(bindingsText(own), read));
    EXPECT_EQ(read, own);
    const std::string good = bindingsText(own);
    for (const std::string& bad : {std::string(""), good + ".1", good.substr(0, good.size() - 2), "x" + good,
                                   "256" + good.substr(good.find('.')), good + "."}) {
        Bindings b;
        EXPECT_FALSE(bindingsFromText(bad, b)) << bad;
        EXPECT_FALSE(b.custom);
    }
    Scenario s({"--set", "bindings=" + good});
    s.run(1);
    EXPECT_EQ(s.game().g.bindings, own);
    EXPECT_EQ(s.game().g.key_slowButton, key::letter('Q'));
}

}  // namespace
}  // namespace orb::test
