// The level select: grid moves and clamps with their sounds, closed secret cells, records,
// medals and the info line, sub-modes, ach8 and the previews drawn from the level rooms.
#include <fstream>

#include "base/sounds.hpp"
#include "game/core/game_modes.hpp"
#include "game/screens/level_select.hpp"
#include "game/menus/menu_list.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

// The one frame run here enters the room, so the first input a test can script is at frame 2.
Scenario levelSelect(const std::string& dir = "", std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--room", "room_levelSelect"};
    args.insert(args.end(), extra.begin(), extra.end());
    Scenario s(args, dir);
    s.run(1);
    return s;
}

// A reference into the live entity, so a test can place the cursor as well as read it. It holds
// only while the level select is open: once a confirm has left the room there is no entity to ask.
double& cursor(Scenario& s) { return s.first("levelSelect")->fieldsOf<MenuFields>().mpos; }

// Cells count along rows of five, so Down adds 5 and Up takes 5 away: 12 goes to 17. The last
// column holds 4, 9, 14 and 19, the sub-modes and the way back. A blocked move is silent, except
// at the two ends of the grid: Left or Up at 0 and Right or Down at 19 stay put and still sound.
TEST(LevelSelect, GridMovesStopAtTheEdgesWithoutWrapping) {
    struct Case { double from; const char* key; double to; bool sound; };
    const Case cases[] = {
        {0, "Right", 1, true},   {3, "Right", 4, true},    {4, "Right", 4, false},  // PRACTICE stays out of row 1
        {5, "Left", 5, false},   {0, "Left", 0, true},     {19, "Right", 19, true},
        {19, "Down", 19, true},  {4, "Up", 4, false},      {0, "Up", 0, true},
        {14, "Down", 19, true},  {17, "Down", 17, false},  {12, "Down", 17, true},
        {9, "Up", 4, true},      {10, "Up", 5, true},      {15, "Left", 15, false},
    };
    for (const Case& c : cases) {
        // A new game for each case, so a move sound from the case before cannot be taken for this
        // one's.
        Scenario s = levelSelect();
        cursor(s) = c.from;
        s.script(tap(2, c.key));
        s.run(1);
        EXPECT_EQ(cursor(s), c.to) << c.from << " " << c.key;
        EXPECT_EQ(playing(s, snd::menuMove), c.sound) << c.from << " " << c.key;
    }
}

// Starts with arcade and 9 deaths on purpose, so the solo mode and the zero can only come from
// entering the screen.
TEST(LevelSelect, EntrySetsSoloClearsCountersAndCellsOpenByAchievement) {
    Scenario s = levelSelect("", {"--set", "gameMode=arcade", "--set", "deaths=9"});
    s.run(1);
    EXPECT_EQ(s.game().g.gameMode, GameMode::solo);
    EXPECT_EQ(s.game().g.deaths, 0);
    // A closed secret cell: confirm does nothing and sounds nothing.
    cursor(s) = 13;
    s.script(tap(3, "Enter"));
    s.run(2);
    EXPECT_EQ(s.room(), "room_levelSelect");
    EXPECT_FALSE(playing(s, snd::menuConfirm));
    // Cell 13 is level index 11, since the cells at 4 and 9 are not levels. The last argument says
    // whether the cell is open.
    EXPECT_EQ(levelInfo(11, {}, "", false).label, "") << "its info line stays empty";

    // The same cell and key with ach5 set, so the flag alone makes the difference.
    Scenario open = levelSelect("", {"--set", "ach5=1"});
    cursor(open) = 13;
    open.script(tap(2, "Enter"));
    open.run(1);
    EXPECT_EQ(open.room(), "secretLevel1");
    EXPECT_EQ(open.game().g.gameMode, GameMode::solo);
}

// Checks the sub-mode twice: on a return from the game select in one game, then on a second start
// with the same save folder.
TEST(LevelSelect, SubModesAreKeptAcrossVisitsAndBackLeadsToGameSelect) {
    const std::string dir = freshSaveDir();
    {
        Scenario s = levelSelect(dir);
        cursor(s) = 14;
        s.script(tap(2, "Enter"));
        s.run(1);
        EXPECT_EQ(s.game().g.soloMode, SoloMode::yolo);
        EXPECT_EQ(s.room(), "room_levelSelect") << "a sub-mode keeps the screen";
        // Down goes from 14 to 19, where Enter leaves the screen. Script frames count from the
        // start of the game, so a run must reach past its last tap: these five frames end at 7.
        s.script("3 up Enter\n" + tap(4, "Down") + tap(6, "Enter"));
        s.run(5);
        EXPECT_EQ(s.room(), "room_gameSelect");
        // Four steps down the game select reach the entry that leads back here.
        s.script(tap(10, "Down") + tap(12, "Down") + tap(14, "Down") + tap(16, "Down") + tap(18, "Enter"));
        s.run(13);
        ASSERT_EQ(s.room(), "room_levelSelect");
        EXPECT_EQ(s.game().g.soloMode, SoloMode::yolo);
        s.script(tap(21, "Escape"));
        s.run(3);
        EXPECT_EQ(s.room(), "room_gameSelect");
    }
    Scenario s = levelSelect(dir);
    cursor(s) = 9;
    // The cursor goes from 9 to 8 to 3. Enter is pressed twice, first to choose the sub-mode and
    // then to start the level.
    s.script(tap(2, "Enter") + tap(4, "Left") + tap(6, "Up") + tap(8, "Enter"));
    s.run(7);
    EXPECT_EQ(s.game().g.soloMode, SoloMode::solospeedrun);
    EXPECT_EQ(s.room(), "level4") << "SPEEDRUN, left to level 8, up to level 4";
}

// A medal needs a recorded run without deaths, with or without a time: level2 has one, level1 has
// no record and level3 has 2 deaths. In the times, 740 frames are 12 s and 20 frames, shown as
// .33, and 61 are 1 s and 1 frame, shown as .1 with no padding zero.
TEST(LevelSelect, RecordsMedalsAndTheInfoLine) {
    const std::string dir = freshSaveDir();
    // Written before the game starts, so the screen finds the records on entry.
    std::ofstream(dir + "/runs.runs") << "[level2]\nrunDeaths=0\n[level3]\nrunTime=740\nrunDeaths=2\n"
                                         "[secretLevel2]\nrunTime=61\nrunDeaths=0\n";
    Scenario s = levelSelect(dir);
    struct Case { int level; LevelInfo info; bool medal; };
    const Case cases[] = {
        {0, {"Level 1", "No speedrun Recorded", ""}, false},
        {1, {"Level 2", "No speedrun Recorded", ""}, true},  // a yolo-only record
        {2, {"Level 3", "Best Time: 00:12.33 | Frames: 740", "Best Run: 2 Deaths"}, false},
        {12, {"SL2", "Best Time: 00:01.1 | Frames: 61", "Best Run: 0 Deaths"}, true},
    };
    // Field name prefixes by level index, blank where no case looks. The fields spell secretlevel2
    // in lower case, unlike the section in the save.
    const std::string names[] = {"level1", "level2", "level3", "", "", "", "", "", "", "", "", "", "secretlevel2"};
    for (const Case& c : cases) {
        LevelRecord r;
        std::string timeDisp;
        // Picks one level's time, deaths and time text out of the screen's fields by name, so
        // levelInfo and hasMedal are given what the screen itself loaded.
        struct V : FieldVisitor {
            std::string prefix;
            LevelRecord* r;
            std::string* t;
            void real(const char* n, double& v) override {
                if (n == prefix + "time") r->runTime = v;
                if (n == prefix + "deaths") r->runDeaths = v;
            }
            void text(const char* n, std::string& v) override {
                if (n == prefix + "timeDisp") *t = v;
            }
        } v;
        v.prefix = names[c.level], v.r = &r, v.t = &timeDisp;
        s.first("levelSelect")->fields->visit(v);
        const LevelInfo info = levelInfo(c.level, r, timeDisp, true);
        EXPECT_EQ(info.label, c.info.label);
        EXPECT_EQ(info.middle, c.info.middle);
        EXPECT_EQ(info.right, c.info.right);
        EXPECT_EQ(hasMedal(r), c.medal) << c.level;
    }
    EXPECT_EQ(s.game().g.ach[7], 0) << "ach8 needs every main level deathless";
}

// Cell 16 is secretLevel3, closed until ach8. It must open in the visit that earns it, without
// leaving the screen and coming back.
TEST(LevelSelect, Ach8OpensSecretLevel3InTheSameVisitAndReportsOnEveryEntry) {
    const std::string dir = freshSaveDir();
    {
        // The inner block closes the stream, so all eleven sections are on disk before the game
        // reads them.
        std::ofstream runs(dir + "/runs.runs");
        for (int i = 1; i <= 11; ++i) runs << "[level" << i << "]\nrunDeaths=0\n";
    }
    Scenario first = levelSelect(dir);
    EXPECT_EQ(first.game().g.ach[7], 1);
    EXPECT_GE(first.count("achievementToast"), 1) << "the toast shows while ach8 was still 0";
    cursor(first) = 16;
    first.script(tap(2, "Enter"));
    first.run(1);
    EXPECT_EQ(first.room(), "secretLevel3");

    // Same folder, so ach8 is already set when this game starts.
    Scenario again = levelSelect(dir);
    EXPECT_EQ(again.count("achievementToast"), 0) << "later entries report it without a toast";
    int reports = 0;
    // The comparison adds 1 for each matching call.
    for (const ServiceCall& c : *again.game().store().calls()) reports += c.call == "setAchievement";
    EXPECT_GE(reports, 1);
}

TEST(LevelSelect, PreviewsAreDrawnFromTheLevelRooms) {
    // The same level drawn from two different layouts gives two different previews.
    auto previewOf = [](std::vector<std::string> args) {
        Scenario s(args);
        s.run(2);
        const Image* img = s.game().image("spr_levelSelectPreviews");
        EXPECT_TRUE(img && img->frames.size() == 16);
        // A missing image gives no pixels instead of a crash. Frame 0 is compared because it is
        // the one a changed level1 layout has to alter.
        return img ? img->frames[0].pixels : std::vector<Pixel>{};
    };
    const auto real = previewOf({"--room", "room_levelSelect"});
    const auto bare = previewOf({"--room-file", fixture("level/level1.room"), "--room", "room_levelSelect"});
    EXPECT_NE(real, bare) << "a level1 without walls shows as one";
    // Drawing the same layout again gives the same pixels, so the difference above comes from the
    // walls and not from chance.
    EXPECT_EQ(real, previewOf({"--room", "room_levelSelect"}));
}

}  // namespace
}  // namespace orb::test
