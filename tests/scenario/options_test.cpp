// The options screen: rows and values by variant, clamps with their sounds, volumes heard at
// once, the window changed at once and stored, and the ways to the other screens.
#include "game/menus/menu_list.hpp"
#include "screen_driver.hpp"
#include "text_log.hpp"

namespace orb::test {
namespace {

// The tests press keys on the options screen and check each change in several places: the game's
// globals, the texts drawn, the sound or window service, and config.cfg on disk. OptionsRun starts
// a game in room_options with a save folder of its own and plays the frame that enters the room.
// Its helpers then move the cursor and read back what was shown or stored. Key presses and shown()
// both advance the game, so the order of calls in a test matters.
struct OptionsRun {
    // Must stay declared before s: members are initialised in this order, and s is built with dir.
    std::string dir = freshSaveDir();
    Scenario s;
    explicit OptionsRun(std::vector<std::string> extra = {}, bool touchScreen = false)
        : s(args(extra), dir) {
        // Has to come before the first frame, because entering the room picks the desktop or the
        // touch variant.
        if (touchScreen) s.game().input().noteTouchScreen();
        s.run(1);  // enters room_options
    }
    std::vector<std::string> args(std::vector<std::string> extra) {
        std::vector<std::string> a = {"--room", "room_options"};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
    Entity* screen() {
        Entity* e = s.first("options");
        return e ? e : s.first("options_mobile");
    }
    double mpos() { return screen()->fieldsOf<MenuFields>().mpos; }
    void down(int n) { tapNow(s, "Down", n); }
    double saved(const char* key) { return savedValue(dir, "config.cfg", "options", key); }
    // Plays one more frame to collect its texts, in the order they are drawn.
    std::vector<std::string> shown() {
        TextLog log(s.game().canvas);
        s.run(1);
        return log.texts();
    }
};

TEST(Options, DesktopRowsAndValues) {
    OptionsRun r({"--set", "platform=1"});
    ASSERT_NE(r.s.first("options"), nullptr) << "no touch screen: the desktop variant";
    EXPECT_EQ(r.shown(), (std::vector<std::string>{"Music Volume", "80%", "SFX Volume", "80%", "Go to Ship Select",
                                                   "Go to Pointer Select", "Show Controls", "Show Credits", "Window Size",
                                                   "4X", "FullScreen", "FALSE >", "BACK", "More Settings"}));
}

TEST(Options, TheTouchVariantWhereTheOverlayCanBeSeen) {
    OptionsRun r({}, true);
    ASSERT_EQ(r.s.first("options"), nullptr);
    ASSERT_NE(r.s.first("options_mobile"), nullptr);
    EXPECT_EQ(r.shown(), (std::vector<std::string>{"Music Volume", "80%", "SFX Volume", "80%", "Touch Controls Opacity",
                                                   "100%", "Go to Ship Select", "Go to Pointer Select", "Show Controls",
                                                   "Show Credits", "BACK", "More Settings"}));
    // Row 2 is the opacity, which goes from 100% to 0 in a single step and back. Nine more downs
    // would lead to row 11, but the last row is 8, More Settings, and BACK is 7.
    r.down(2);
    tapNow(r.s, "Left");
    EXPECT_EQ(r.s.game().g.mobileOpacity, 0);
    EXPECT_EQ(r.saved("mobileOpacity"), 0);
    EXPECT_TRUE(soundPlays(r.s, snd::menuConfirm));
    tapNow(r.s, "Right");
    EXPECT_EQ(r.saved("mobileOpacity"), 1);
    r.down(9);
    EXPECT_EQ(r.mpos(), 8) << "held at the last row";
    tapNow(r.s, "Up");
    EXPECT_EQ(r.mpos(), 7);
    tapNow(r.s, "Z");
    EXPECT_EQ(r.s.room(), "room_mainMenu");
}

TEST(Options, MusicVolumeStepsClampsAndIsHeardAtOnce) {
    OptionsRun r;
    // A step is 5%, so four presses go from 80% to 100% and the other two test the upper limit.
    tapNow(r.s, "Right", 6);
    EXPECT_EQ(r.s.game().g.musVolume, 1);
    EXPECT_EQ(r.saved("musVolume"), 1);
    EXPECT_DOUBLE_EQ(soundGain(r.s, 16), 1) << "track 16 plays at the new volume";
    tapNow(r.s, "Left", 20);
    // 0.05 has no exact binary form, so plain repeated subtraction can leave a tiny remainder.
    // EXPECT_EQ accepts none.
    EXPECT_EQ(r.s.game().g.musVolume, 0) << "twenty steps from 100% land exactly on 0";
    EXPECT_EQ(r.saved("musVolume"), 0);
    EXPECT_DOUBLE_EQ(soundGain(r.s, 16), 0);
    tapNow(r.s, "Right");
    EXPECT_DOUBLE_EQ(soundGain(r.s, 16), 0.05);
}

TEST(Options, SfxVolumeStepsWithASampleAtTheNewVolume) {
    OptionsRun r;
    r.down(1);
    tapNow(r.s, "Left", 16);
    EXPECT_EQ(r.s.game().g.soundVolume, 0) << "sixteen steps down from 80% give exactly 0";
    EXPECT_EQ(r.saved("soundVolume"), 0);
    // The fifteenth step down also set 5%, so a sample from it that was still playing would be
    // counted below as well.
    r.s.run(300);  // the samples of the steps down have ended
    tapNow(r.s, "Right");
    int atNewVolume = 0;
    for (const PlayingSound& p : r.s.game().audio().playing())
        if (p.sound >= 2 && p.sound <= 7 && p.gain == 0.05) ++atNewVolume;
    EXPECT_EQ(atNewVolume, 1) << "one of the pickup sounds, at the new volume";
}

TEST(Options, WindowSizeAppliesAtOnceCentresOneFrameLaterAndClamps) {
    OptionsRun r({"--set", "platform=1"});
    WindowService& w = r.s.game().window();
    // Counted from 0, the desktop rows put Window Size at 6, FullScreen at 7 and BACK at 8.
    r.down(6);
    tapNow(r.s, "Left", 3);
    EXPECT_EQ(r.s.game().g.screenSize, 1);
    EXPECT_EQ(w.scale(), 1);
    const int centredBefore = w.timesCentred();
    // Press and release are scripted apart so that the frame of the change and the one after it
    // can be checked singly.
    r.s.script(std::to_string(r.s.frame() + 1) + " down Left\n");
    r.s.run(1);
    EXPECT_EQ(w.timesCentred(), centredBefore) << "centred one frame after the change";
    EXPECT_EQ(w.scale(), 1) << "1X and left: set again to 384 x 216";
    EXPECT_TRUE(soundPlays(r.s, snd::menuConfirm));
    r.s.run(1);
    EXPECT_EQ(w.timesCentred(), centredBefore + 1);
    r.s.script(std::to_string(r.s.frame() + 1) + " up Left\n");
    r.s.run(1);
    // Nine steps up from 1X would give 10X; the size is held at 8X.
    tapNow(r.s, "Right", 9);
    EXPECT_EQ(r.s.game().g.screenSize, 8);
    EXPECT_EQ(r.saved("screenSize"), 8);
    // Full screen: the size row shows N/A but still changes.
    r.down(1);
    tapNow(r.s, "Right");
    EXPECT_TRUE(w.fullscreen());
    EXPECT_EQ(r.saved("fullscreen"), 1);
    tapNow(r.s, "Up");
    tapNow(r.s, "Left");
    EXPECT_EQ(r.s.game().g.screenSize, 7);
    std::vector<std::string> texts = r.shown();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "N/A"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "< TRUE"), texts.end());
    tapNow(r.s, "Right");
    r.down(1);
    tapNow(r.s, "Left");
    EXPECT_FALSE(w.fullscreen());
    EXPECT_EQ(r.saved("fullscreen"), 0);
}

// On a display that shows at most 3X the row shows the scale the window is at, not the
// stored 4, and steps only through 1X .. 3X; the stored 4 stays until the player steps down.
TEST(Options, TheWindowSizeRowShowsTheWindowsScaleAndOnlyScalesThatFit) {
    OptionsRun r({"--set", "platform=1"});
    WindowService& w = r.s.game().window();
    // The area must be set before the scale is asked for. 3X is 1152 x 648 and fits in 1366 x 768,
    // while 4X would be 1536 x 864.
    w.setUsableArea(1366, 768);
    w.setScale(4);  // as the start-up asks for the stored size
    ASSERT_EQ(w.scale(), 3);
    r.down(6);
    // Takes the text drawn right after the row's name, or "none" if the row is missing, which
    // matches no expected scale.
    auto label = [&] {
        const std::vector<std::string> texts = r.shown();
        const auto at = std::find(texts.begin(), texts.end(), "Window Size");
        return at != texts.end() && at + 1 != texts.end() ? *(at + 1) : std::string("none");
    };
    EXPECT_EQ(label(), "3X");
    struct Step { const char* key; int scale; double stored; };
    // The first Right cannot go beyond 3X and leaves the stored 4 alone. Left then counts from the
    // 3X on the window, not from the stored 4, so both become 2. From there they move together,
    // held at 1 and at 3.
    const Step steps[] = {{"Right", 3, 4}, {"Left", 2, 2}, {"Left", 1, 1}, {"Left", 1, 1},
                          {"Right", 2, 2}, {"Right", 3, 3}, {"Right", 3, 3}};
    for (const Step& st : steps) {
        tapNow(r.s, st.key);
        EXPECT_EQ(w.scale(), st.scale) << st.key;
        EXPECT_EQ(label(), std::to_string(st.scale) + "X") << st.key;
        EXPECT_EQ(r.s.game().g.screenSize, st.stored) << st.key;
    }
    EXPECT_EQ(r.saved("screenSize"), 3);
}

TEST(Options, AStoredWindowSizeIsTheNextLaunchsWindow) {
    std::string dir;
    {
        OptionsRun r({"--set", "platform=1"});
        // Copied out because r ends with this block, so the first game is gone before the next one
        // starts on the same folder.
        dir = r.dir;
        r.down(6);
        tapNow(r.s, "Right", 5);
        r.down(1);
        tapNow(r.s, "Right");
        EXPECT_EQ(r.saved("screenSize"), 8);
    }
    // This launch goes to the main menu and never enters the options, so its window can only come
    // from the stored settings. 8X of 384 x 216 is 3072 x 1728.
    Scenario next({"--room", "room_mainMenu"}, dir);
    next.run(2);
    const WindowService& w = next.game().window();
    EXPECT_EQ(kScreenWidth * w.scale(), 3072);
    EXPECT_EQ(kScreenHeight * w.scale(), 1728);
    EXPECT_TRUE(w.fullscreen());
}

TEST(Options, TheSwitchBuildHidesAndSkipsTheWindowRows) {
    OptionsRun r({"--set", "platform=0"});
    std::vector<std::string> texts = r.shown();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Window Size"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "FullScreen"), texts.end());
    // Five presses reach row 5, Show Credits, and the sixth jumps over the hidden rows 6 and 7. Up
    // has to skip them as well.
    r.down(6);
    EXPECT_EQ(r.mpos(), 8) << "down from Show Credits goes to BACK";
    tapNow(r.s, "Up");
    EXPECT_EQ(r.mpos(), 5);
}

TEST(Options, WaysToTheOtherScreensAndBack) {
    struct Case { int downs; const char* key; const char* room; };
    // The downs are desktop row numbers. X leaves from row 3 without opening the pointer select,
    // and Z on the music row goes nowhere.
    const Case cases[] = {{2, "Z", "room_shipSelect"},  {3, "Enter", "room_pointerSelect"},
                          {4, "Z", "room_showControlsMenu"}, {5, "Z", "room_credits"},
                          {8, "Z", "room_mainMenu"},     {3, "X", "room_mainMenu"},
                          {0, "Z", "room_options"}};
    for (const Case& c : cases) {
        OptionsRun r({"--set", "platform=1"});
        r.down(c.downs);
        tapNow(r.s, c.key);
        EXPECT_EQ(r.s.room(), c.room) << c.downs << " " << c.key;
    }
}

}  // namespace
}  // namespace orb::test
