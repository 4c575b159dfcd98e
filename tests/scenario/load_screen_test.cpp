// The load screen and loading: the rows of a save, LOAD taking up the run at the saved
// level, loading twice, DELETE, and saves that are damaged or missing.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/menus/menu_list.hpp"
#include "game/screens/load_save.hpp"
#include "platform/base64.hpp"
#include "scenario.hpp"
#include "text_log.hpp"

namespace orb::test {
namespace {

// The tests here play the load screen against real files in a scratch save folder. A save is
// either made by the game itself, from a run in level5, or written by writeSave from a list of Key
// entries, and a Scenario opened on the same folder then reads it. Input scripts drive the menus
// by frame number, and saveFlag reads the screen's own verdict on the save. Folder and file
// outlive a Scenario, so one test can open several in turn to see what a launch left behind.
struct Key { const char* key; std::string value; };

// The stream closes when the function returns, so the file is complete before a Scenario opens the
// folder. With encode false the values go in as they are, which gives a save that cannot be
// decoded.
void writeSave(const std::string& dir, const std::vector<Key>& keys, bool encode = true) {
    std::ofstream out(dir + "/orbivaneQuickSave.sav");
    out << "[save_dnt]\n";
    for (const Key& k : keys) out << k.key << "=\"" << (encode ? base64Encode(k.value) : k.value) << "\"\n";
}

// A complete save that the broken ones are derived from. Its values agree: 1000 frames at 60 a
// second are 16.66 seconds, cut and not rounded, and level 6 is the index of the room level5.
std::vector<Key> level5Save() {
    return {{"gameMode", "challenge"}, {"level", "6"},         {"deaths", "3"},      {"timer", "1"},
            {"time", "1000"},          {"token", "1"},         {"timeDisp", "00:16.66"}, {"slowtime", "40"}};
}

// The load screen entered at the end of frame 1 in the given saved-data folder.
Scenario loadScreen(const std::string& dir) {
    Scenario s({"--room", "room_loadSave"}, dir);
    s.run(1);
    return s;
}

// Finds the field by visiting them all and matching the name "save". It starts at -1, so a field
// that is not found differs from both 0, no usable save, and 1.
double saveFlag(Scenario& s) {
    Entity* e = s.first("loadSave");
    EXPECT_TRUE(e);
    double save = -1;
    struct V : FieldVisitor {
        // A local struct cannot use the function's own variables, so the result goes out through
        // this pointer.
        double* out;
        void real(const char* n, double& v) override { if (std::string(n) == "save") *out = v; }
        void text(const char*, std::string&) override {}
    } v;
    v.out = &save;
    e->fields->visit(v);
    return save;
}

TEST(LoadScreen, SaveInLevel5ThenLoadTakesUpTheRunTwice) {
    const std::string dir = freshSaveDir();
    {
        Scenario s({"--room-file", fixture("level/level5.room"), "--room", "level5", "--set", "gameMode=challenge"},
                   dir);
        s.run(1);
        s.script(tap(3, "Enter") + tap(6, "Down") + tap(8, "Down") + tap(10, "Enter"));
        s.run(2);
        GameGlobals& g = s.game().g;
        // Set at the end of frame 3, once the first Enter has been played. The next seven frames
        // reach the Enter of frame 10, and the load below expects exactly 1000, so the clock must
        // stand still until the save is written.
        g.deaths = 3, g.timer = 1, g.timeCounter = 1000;
        s.run(7);
        ASSERT_EQ(s.room(), "room_mainMenu");
    }
    // Each pass is a new launch that starts in arcade, so "challenge" can only come from the save.
    // The second pass shows that the first load did not use the save up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Scenario s({"--room-file", fixture("level/level5.room"), "--room", "room_mainMenu", "--set",
                    "gameMode=arcade"},
                   dir);
        s.run(1);
        // Both keys go down in frame 3: the move to the next row and the confirm must work within
        // one frame.
        s.script("3 down Down\n3 down Enter\n4 up Down\n4 up Enter\n");
        s.run(2);
        ASSERT_EQ(s.room(), "room_loadSave");
        {
            TextLog log(s.game().canvas);
            s.run(1);
            const auto texts = log.texts();
            EXPECT_NE(std::find(texts.begin(), texts.end(), "CHALLENGE"), texts.end()) << "the mode as the menus name it";
        }
        const GameGlobals& g = s.game().g;
        EXPECT_EQ(saveFlag(s), 1);
        EXPECT_EQ(modeName(g.gameMode), "challenge");
        EXPECT_EQ(g.levelGo, 6);
        EXPECT_EQ(progressText(g.levelGo), "36.36%");
        EXPECT_EQ(g.deaths, 3);
        EXPECT_EQ(g.timeCounter, 1000);
        EXPECT_EQ(g.timeDisp, "00:16.66");
        s.script(tap(6, "Enter"));
        s.run(2);
        ASSERT_EQ(s.room(), "level5") << "attempt " << attempt;
        s.run(1);
        EXPECT_EQ(g.deaths, 3);
        EXPECT_GE(g.timeCounter, 1000) << "the saved clock runs on from the level's start";
        EXPECT_LE(g.timeCounter, 1002);
        Entity* ship = s.first("player");
        ASSERT_TRUE(ship);
        EXPECT_EQ(ship->x, g.startX);
        EXPECT_EQ(ship->y, g.startY);
        EXPECT_TRUE(std::filesystem::exists(dir + "/orbivaneQuickSave.sav")) << "loading keeps the save";
    }
}

TEST(LoadScreen, BackAndBackEntryLeaveWithoutLoadingAndDeleteRemovesTheSave) {
    const std::string dir = freshSaveDir();
    writeSave(dir, level5Save());
    for (const std::string& script : {tap(3, "Escape"), tap(3, "Down") + tap(5, "Enter")}) {
        Scenario s = loadScreen(dir);
        s.script(script);
        // Stops as soon as the room changes, and after ten frames at the latest, so a script that
        // does not leave fails the check below instead of hanging.
        for (int i = 0; i < 10 && s.room() == "room_loadSave"; ++i) s.run(1);
        EXPECT_EQ(s.room(), "room_mainMenu") << script;
        EXPECT_TRUE(std::filesystem::exists(dir + "/orbivaneQuickSave.sav"));
    }
    Scenario s = loadScreen(dir);
    s.script(tap(3, "Down") + tap(5, "Down") + tap(7, "Down") + tap(9, "Enter"));
    s.run(9);
    EXPECT_EQ(s.room(), "room_mainMenu");
    EXPECT_FALSE(std::filesystem::exists(dir + "/orbivaneQuickSave.sav"));
    Scenario again = loadScreen(dir);
    again.run(1);
    EXPECT_EQ(saveFlag(again), 0) << "There is no saved data.";
    again.script(tap(3, "Enter"));
    again.run(2);
    EXPECT_EQ(again.room(), "room_mainMenu");
}

TEST(LoadScreen, ProgressFigure) {
    struct Case { double room; const char* text; };
    // Up to room 12 the figures follow (room - 2) / 11: room 6 gives 4 / 11, or 36.36%. Later
    // rooms stay at 100%.
    const Case cases[] = {{2, "0%"},      {3, "9.09%"},    {6, "36.36%"}, {8, "54.55%"},
                          {9, "63.64%"},  {12, "90.91%"},  {18, "100%"},  {19, "100%"}};
    for (Case c : cases) EXPECT_EQ(progressText(c.room), c.text) << c.room;
}

TEST(LoadScreen, DamagedSavesReadAsNoSavedDataAndNeverStartARun) {
    // Returns a fresh copy of the good save with one value replaced, so each case fails for that
    // value alone.
    auto with = [](const char* key, std::string value) {
        std::vector<Key> keys = level5Save();
        for (Key& k : keys)
            if (std::string(k.key) == key) k.value = std::move(value);
        return keys;
    };
    std::vector<Key> missing = level5Save();
    // Drops the fourth entry, "timer".
    missing.erase(missing.begin() + 3);
    // 4294967298 is 2^32 + 2, so cut to 32 bits it would pass as room 2. The line break in
    // timeDisp survives the file because base64 hides it until the value is decoded.
    const std::vector<std::vector<Key>> broken = {
        missing,
        with("deaths", "three"),
        with("time", "-5"),
        with("level", "22"),          // the main menu, not a level
        with("level", "6.5"),
        with("level", "1000000000000000"),  // the largest count: far beyond any room
        with("level", "4294967298"),        // two more than 32 bits hold
        with("gameMode", "speedrun"),  // never saved by the game
        with("timeDisp", std::string("00:\n16")),
    };
    for (const auto& keys : broken) {
        const std::string dir = freshSaveDir();
        writeSave(dir, keys);
        Scenario s = loadScreen(dir);
        s.run(1);
        EXPECT_EQ(saveFlag(s), 0);
        EXPECT_EQ(modeName(s.game().g.gameMode), "arcade") << "a broken save changes nothing";
        s.script(tap(3, "Enter"));
        s.run(2);
        EXPECT_EQ(s.room(), "room_mainMenu");
    }
    const std::string dir = freshSaveDir();
    writeSave(dir, {{"gameMode", "%%%not base64"}}, false);
    Scenario s = loadScreen(dir);
    s.run(1);
    EXPECT_EQ(saveFlag(s), 0);
}

}  // namespace
}  // namespace orb::test
