// The achievements screen: what runs.runs holds when it opens, and its one way out.
#include <fstream>

#include "game/menus/menu_list.hpp"
#include "screen_driver.hpp"
#include "text_log.hpp"

namespace orb::test {
namespace {

struct AchievementsRun {
    std::string dir;
    Scenario s;
    explicit AchievementsRun(const std::string& runs = "") : dir(prepare(runs)), s({"--room", "room_mainMenu"}, dir) {
        s.run(1);
    }
    static std::string prepare(const std::string& runs) {
        std::string d = freshSaveDir();
        if (!runs.empty()) std::ofstream(d + "/runs.runs") << runs;
        return d;
    }
    // Enters the screen and returns the state words of the fourteen lines.
    std::vector<std::string> states() {
        s.game().rt.gotoRoom(room_achievements);
        s.run(1);
        TextLog log(s.game().canvas);
        s.run(1);
        std::vector<std::string> out;
        for (const DrawnText& t : log.lines())
            if (t.x > 300) out.push_back(t.text);
        return out;
    }
};

TEST(AchievementsScreen, ShowsWhatTheFileHolds) {
    AchievementsRun none;
    EXPECT_EQ(none.states(), std::vector<std::string>(14, "LOCKED"));

    AchievementsRun some("[ach]\nach1=1\nach3=1\nach6=2\nach14=1\n");
    // The flags in memory differ from the file: the screen reads the file again.
    some.s.game().g.ach[1] = 1;
    some.s.game().g.ach[2] = 0;
    std::vector<std::string> expected(14, "LOCKED");
    expected[0] = expected[2] = expected[13] = "UNLOCKED";
    expected[5] = "";  // a value that is neither 0 nor 1 shows neither word
    std::vector<std::string> got = some.states();
    EXPECT_EQ(got, expected);
    EXPECT_EQ(some.s.game().g.ach[1], 0);
    EXPECT_EQ(some.s.game().g.ach[2], 1);
}

TEST(AchievementsScreen, ListsEveryTitleAndBack) {
    AchievementsRun r;
    r.s.game().rt.gotoRoom(room_achievements);
    r.s.run(1);
    TextLog log(r.s.game().canvas);
    r.s.run(1);
    std::vector<std::string> titles;
    for (const DrawnText& t : log.lines())
        if (t.x < 100) titles.push_back(t.text);
    ASSERT_EQ(titles.size(), 14u);
    EXPECT_EQ(titles.front(), "Beat the game");
    EXPECT_EQ(titles[7], "Level Select: Complete Each Main Stage in YOLO Mode");
    EXPECT_EQ(titles.back(), "Beat Secret Level 5");
    EXPECT_EQ(log.texts().back(), "BACK");
}

TEST(AchievementsScreen, ConfirmOrBackLeavesAtOnceUpAndDownStay) {
    for (const char* key : {"Z", "X", "Enter", "Escape"}) {
        AchievementsRun r;
        r.s.game().rt.gotoRoom(room_achievements);
        r.s.run(1);
        tapNow(r.s, "Down");
        tapNow(r.s, "Up");
        EXPECT_EQ(r.s.first("achievementsMenu")->fieldsOf<MenuFields>().mpos, 0);
        EXPECT_EQ(r.s.room(), "room_achievements");
        tapNow(r.s, key);
        EXPECT_EQ(r.s.room(), "room_mainMenu") << key;
        EXPECT_TRUE(soundPlays(r.s, snd::menuConfirm));
    }
}

}  // namespace
}  // namespace orb::test
