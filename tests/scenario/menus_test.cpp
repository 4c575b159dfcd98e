// The common menu and the main menu: items by build kind, clamps with their sounds, a move
// and a confirm in one frame, back doing nothing, QUIT; the drifting, tinted backdrop.
#include "base/sounds.hpp"
#include "game/core/layers.hpp"
#include "game/core/palettes.hpp"
#include "game/menus/menu_list.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

// Opens the main menu, the load screen's backdrop and the game select, feeds them scripted keys or
// pad buttons, and checks the cursor, the room reached and the sounds. mainMenu and gameSelect
// both use frame 1 for entering, and the scripts put their first press on frame 3. Presses are
// spaced two frames apart so that each key is released before it goes down again. The cursor
// helper takes the screen's entity name, which lets both menus share it.
double cursor(Scenario& s, const std::string& screen) { return s.first(screen)->fieldsOf<MenuFields>().mpos; }

// The main menu entered at the end of frame 1; frame 2 is its first drawn frame.
Scenario mainMenu(std::vector<std::string> extra = {}) {
    // The extra arguments follow the room, which lets a test preset globals such as platform or
    // demo before the menu is entered.
    std::vector<std::string> args = {"--room", "room_mainMenu"};
    args.insert(args.end(), extra.begin(), extra.end());
    Scenario s(args);
    s.run(1);
    return s;
}

TEST(MainMenu, CursorClampsAtBothEndsByBuildKindWithTheMoveSound) {
    // The last field is the highest cursor position: platform 0 has four items, the other two have
    // five.
    struct Case { const char* platform; double last; };
    for (Case c : {Case{"platform=0", 3}, Case{"platform=1", 4}, Case{"platform=2", 4}}) {
        Scenario s = mainMenu({"--set", c.platform});
        s.script(tap(3, "Up"));
        s.run(2);
        EXPECT_EQ(cursor(s, "mainMenu"), 0) << c.platform;
        EXPECT_TRUE(playing(s, snd::menuMove)) << "up on START GAME still sounds";
        std::string downs;
        // Six presses on frames 5 to 15 are more than the longest menu needs, so the cursor must
        // be stopped by the clamp.
        for (int i = 0; i < 6; ++i) downs += tap(5 + 2 * i, "Down");
        s.script(downs);
        s.run(12);
        EXPECT_EQ(cursor(s, "mainMenu"), c.last) << c.platform;
        s.script(tap(20, "Down"));
        s.run(6);
        EXPECT_EQ(cursor(s, "mainMenu"), c.last);
        EXPECT_EQ(s.room(), "room_mainMenu");
    }
}

TEST(MainMenu, ConfirmGoesToEachScreenAndAMoveInTheSameFrameCounts) {
    struct Case { std::string script; const char* room; };
    const Case cases[] = {
        {tap(3, "Enter"), "room_gameSelect"},
        {"3 down Down\n3 down Enter\n", "room_loadSave"},
        {tap(3, "Down") + tap(5, "Down") + tap(7, "Z"), "room_achievements"},
        {tap(3, "S") + "5 pad0 down dpdown\n6 pad0 up dpdown\n7 pad0 down dpdown\n8 pad0 up dpdown\n"
             "9 pad0 down dpdown\n10 pad0 up dpdown\n11 pad0 down face1\n",
         "room_options"},
    };
    for (const Case& c : cases) {
        Scenario s = mainMenu();
        s.script(c.script);
        // The loop stops on the frame that changes the room. The longest script confirms on frame
        // 11, which is the tenth and last pass.
        for (int i = 0; i < 10 && s.room() == "room_mainMenu"; ++i) s.run(1);
        EXPECT_EQ(s.room(), c.room) << c.script;
        EXPECT_TRUE(playing(s, snd::menuConfirm)) << c.room;
    }
}

TEST(MainMenu, BackDoesNothing) {
    Scenario s = mainMenu();
    // The cursor is first moved to 1, so a back key that reset it to the top would show as well as
    // one that left the screen.
    s.script(tap(3, "Down") + tap(5, "Escape") + tap(7, "X") + "9 pad0 down face2\n");
    s.run(10);
    EXPECT_EQ(s.room(), "room_mainMenu");
    EXPECT_EQ(cursor(s, "mainMenu"), 1);
    EXPECT_FALSE(playing(s, snd::menuConfirm));
}

// Four downs on frames 3 to 9 reach position 4, and Enter follows on frame 12, the last of the 11
// frames run after entry.
TEST(MainMenu, QuitEndsTheProgramOrRestartsADemo) {
    std::string downs;
    for (int i = 0; i < 4; ++i) downs += tap(3 + 2 * i, "Down");
    {
        Scenario s = mainMenu();
        s.script(downs + tap(12, "Enter"));
        s.run(11);
        EXPECT_TRUE(s.game().window().quitRequested());
        EXPECT_NE(s.dump().find("\"quit\":true"), std::string::npos);
    }
    {
        // Only the demo flag differs from the block above, so the restart in place of a quit
        // request comes from that flag alone.
        Scenario s = mainMenu({"--set", "demo=1"});
        s.script(downs + tap(12, "Enter"));
        s.run(11);
        EXPECT_FALSE(s.game().window().quitRequested());
        EXPECT_EQ(s.room(), "room_startup") << "start-up runs again, the loading screen follows";
        EXPECT_EQ(s.count("loadSprites"), 1);
    }
}

TEST(MainMenu, PlaysTheMenuTrack) {
    Scenario s = mainMenu();
    s.run(1);
    EXPECT_TRUE(playing(s, 16));
}

TEST(MenuBackdrop, LayersFollowTheDriftAndTakeTheRoomsTints) {
    Scenario s = mainMenu();
    s.run(10);
    const GameGlobals& g = s.game().g;
    BackgroundLayer* high = s.game().rt.layer(kLayerHighlight);
    BackgroundLayer* back = s.game().rt.layer(kLayerBackground);
    ASSERT_TRUE(high && back && high->image && back->image);
    // The controller, created first, adds this frame's drift before the handler places the layers.
    EXPECT_DOUBLE_EQ(high->x, g.menubg1x);
    EXPECT_DOUBLE_EQ(back->y, g.menubg3y);
    // Layers that never moved would also match a drift of zero, so this makes sure that there was
    // some drift to follow.
    EXPECT_GT(back->x, 1);
    EXPECT_EQ(high->tint, hexColor(0xFFFFFF));
    EXPECT_EQ(back->tint, hexColor(0x290F3E));
    // A second screen with another tint shows that the colours depend on the room and that the
    // handler is present there too.
    Scenario load({"--room", "room_loadSave"});
    load.run(2);
    EXPECT_EQ(load.game().rt.layer(kLayerMid)->tint, hexColor(0x2C4F65));
    EXPECT_EQ(load.count("menuBGHandler"), 1);
}

}  // namespace
}  // namespace orb::test

namespace orb::test {
namespace {

// Like mainMenu, this returns after frame 1, once entry has already cleared the run's counters.
// Values a test sets afterwards are therefore not touched by that clearing.
Scenario gameSelect() {
    Scenario s({"--room", "room_gameSelect"});
    s.run(1);
    return s;
}

TEST(GameSelect, EachFullRunStartsAtLevel1WithClearedCounters) {
    const char* modes[] = {"unlimited", "arcade", "challenge", "speedrun"};
    for (int i = 0; i < 4; ++i) {
        Scenario s = gameSelect();
        GameGlobals& g = s.game().g;
        // These are set after entry on purpose. Seeing 7 deaths again in level1 proves that
        // choosing a mode clears nothing.
        g.deaths = 7, g.timer = 1, g.timeCounter = 500, g.slowTimer = 9, g.secretCollectibles = 2, g.gateLive = 1;
        std::string script;
        for (int d = 0; d < i; ++d) script += tap(3 + 2 * d, "Down");
        s.script(script + tap(3 + 2 * i, "Enter"));
        // Mode i needs i downs, then Enter on frame 3 + 2 * i. For speedrun that is frame 9, and
        // the run ends on frame 10.
        s.run(3 + 2 * i);
        EXPECT_EQ(s.room(), "level1") << modes[i];
        EXPECT_EQ(modeName(g.gameMode), modes[i]);
        EXPECT_EQ(g.deaths, 7) << "counters were cleared on entry, not on the choice";
    }
    // Here the values are preset on the command line, before the room is entered, so entry has
    // something to clear.
    Scenario fresh({"--room", "room_gameSelect", "--set", "deaths=4", "--set", "gateLive=1"});
    fresh.run(1);
    EXPECT_EQ(fresh.game().g.deaths, 0) << "entering the screen clears the run";
    EXPECT_EQ(fresh.game().g.gateLive, 0);
}

// Positions 4 and 5 follow the four modes and are the level select and BACK. Escape and X are
// tried from positions 0 and 2, so they must leave without the cursor standing on BACK.
TEST(GameSelect, LevelSelectBackAndTheClampOnBack) {
    struct Case { int downs; const char* key; const char* room; };
    for (Case c : {Case{4, "Enter", "room_levelSelect"}, Case{5, "Enter", "room_mainMenu"},
                   Case{0, "Escape", "room_mainMenu"}, Case{2, "X", "room_mainMenu"}}) {
        Scenario s = gameSelect();
        std::string script;
        for (int d = 0; d < c.downs; ++d) script += tap(3 + 2 * d, "Down");
        s.script(script + tap(3 + 2 * c.downs, c.key));
        // The longest case presses Enter on frame 13, well within the limit of 20 passes, and a
        // menu that never leaves fails the room check.
        for (int i = 0; i < 20 && s.room() == "room_gameSelect"; ++i) s.run(1);
        EXPECT_EQ(s.room(), c.room) << c.downs << " " << c.key;
        EXPECT_TRUE(playing(s, snd::menuConfirm));
        if (std::string(c.room) == "room_mainMenu") {
            EXPECT_EQ(modeName(s.game().g.gameMode), "arcade") << "BACK sets no mode";
        }
    }
    Scenario s = gameSelect();
    std::string script;
    // Seven downs are two more than the five that reach BACK, so the clamp is hit twice.
    for (int d = 0; d < 7; ++d) script += tap(3 + 2 * d, "Down");
    s.script(script);
    s.run(16);
    EXPECT_EQ(cursor(s, "gameSelect"), 5) << "down on BACK stays on BACK";
}

}  // namespace
}  // namespace orb::test
