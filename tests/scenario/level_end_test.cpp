// What a won level leads to in each mode, the achievements the level end unlocks, the
// records it keeps and the leaderboard uploads it makes.
#include <fstream>

#include "game/achievements/achievement_toast.hpp"
#include "platform/ini_file.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

// A layout for `room` whose first climb takes its one pickup.
std::string quickWinRoom(const std::string& room) {
    auto path = scratchDir() / ("quick_win_" + room + ".room");
    std::ofstream(path) << "room " << room << "\nsize 384 216\nplayer 192 150\ncollectible 192 110\n";
    return path.string();
}

struct Attempt {
    std::string room, gameMode, soloMode;
    double deaths, slowTimer, gateLive;
    double timeCounter;           // set once the level is won, when >= 0
    std::string toastText;        // achievementToastString, set on the win when not empty
    bool unlockedBefore;          // every flag already 1
    Attempt(std::string r, std::string mode = "arcade", std::string solo = "practice", double d = 0, double slow = 0,
            double gate = 0, double time = -1, std::string toast = "", bool before = false)
        : room(std::move(r)), gameMode(std::move(mode)), soloMode(std::move(solo)), deaths(d), slowTimer(slow),
          gateLive(gate), timeCounter(time), toastText(std::move(toast)), unlockedBefore(before) {}
};

// Plays `run.room` until the level end has changed the room. The counters are set on the
// win, after the run clock has stopped.
std::unique_ptr<Scenario> win(const Attempt& run, const std::string& dir = "") {
    auto s = std::make_unique<Scenario>(std::vector<std::string>{"--room-file", quickWinRoom(run.room), "--room", run.room,
                                                                 "--set", "gameMode=" + run.gameMode, "--set",
                                                                 "soloMode=" + run.soloMode},
                                        dir);
    s->script("3 down Space\n");
    s->run(2);
    EXPECT_EQ(s->room(), run.room);
    for (int i = 0; i < 200 && s->count("win") == 0; ++i) s->run(1);
    EXPECT_EQ(s->count("win"), 1) << run.room;
    GameGlobals& g = s->game().g;
    g.deaths = run.deaths, g.slowTimer = run.slowTimer, g.gateLive = run.gateLive;
    if (run.timeCounter >= 0) g.timeCounter = run.timeCounter;
    if (!run.toastText.empty()) g.achievementToastString = run.toastText;
    if (run.unlockedBefore) g.ach.fill(1);
    for (int i = 0; i < 100 && s->room() == run.room; ++i) s->run(1);
    return s;
}

std::vector<std::string> unlocked(Scenario& s) {
    std::vector<std::string> out;
    for (const ServiceCall& c : *s.game().store().calls())
        if (c.call == "setAchievement") out.push_back(c.textArgs[0].second);
    return out;
}

struct Upload { std::string board; double score; };
std::vector<Upload> uploads(Scenario& s) {
    std::vector<Upload> out;
    const auto& calls = *s.game().store().calls();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].call != "uploadScore") continue;
        EXPECT_GT(i, 0u);
        const ServiceCall& board = calls[i - 1];
        EXPECT_EQ(board.call, "findOrCreateLeaderboard") << "the board is made sure of just before";
        EXPECT_EQ(board.textArgs[0].second, calls[i].textArgs[0].second);
        EXPECT_EQ(board.numberArgs, (std::vector<std::pair<std::string, double>>{{"sort", 1}, {"display", 1}}));
        out.push_back({calls[i].textArgs[0].second, calls[i].numberArgs[0].second});
    }
    return out;
}

using Names = std::vector<std::string>;

TEST(LevelEnd, RoutesEachModeAndUnlocksWhatTheLevelEarned) {
    struct Case {
        Attempt run;
        const char* next;
        Names achievements;
    };
    const Case cases[] = {
        {{"level1"}, "level2", {"ach6", "ach7"}},
        {{"level3", "unlimited", "practice", 1, 5}, "level4", {}},
        {{"level11", "arcade", "practice", 2, 0}, "levelFinale", {"ach7"}},
        // The gate route: only the three modes with lives and saves take it.
        {{"level11", "arcade", "practice", 1, 1, 1}, "secretLevel5", {"ach4"}},
        {{"level11", "unlimited", "practice", 1, 1, 1}, "secretLevel5", {"ach4"}},
        {{"level11", "challenge", "practice", 1, 1, 1}, "secretLevel5", {"ach4"}},
        {{"level11", "speedrun", "practice", 1, 1, 1}, "levelFinale", {}},
        // secretLevel5 in a run goes on to the finale and skips the checks for ach6 and ach7.
        {{"secretLevel5", "arcade"}, "levelFinale", {"ach14"}},
        {{"secretLevel5", "challenge"}, "levelFinale", {"ach14"}},
        {{"secretLevel5", "solo", "practice"}, "room_practiceRunResults", {"ach14", "ach6", "ach7"}},
        {{"secretLevel1", "solo", "yolo"}, "room_yoloRunResults", {"ach10", "ach6", "ach7"}},
        {{"secretLevel2", "solo", "practice", 3, 3}, "room_practiceRunResults", {"ach11"}},
        {{"secretLevel3", "solo", "practice", 3, 3}, "room_practiceRunResults", {"ach12"}},
        {{"secretLevel4", "solo", "solospeedrun", 3, 0, 0, 5000}, "room_soloRunResults", {"ach13", "ach7"}},
        // The result screen of a full run beats the game when it opens.
        {{"levelFinale", "arcade", "practice", 4, 4, 0, 50000}, "room_campaignRunEnd", {"ach1"}},
        {{"levelFinale", "speedrun", "practice", 4, 4, 0, 50000}, "room_speedrunResults", {"ach1"}},
        {{"level5", "solo", "solospeedrun", 1, 0, 0, 4000}, "room_soloRunResults", {"ach7"}},
    };
    for (const Case& c : cases) {
        auto s = win(c.run);
        const std::string what = c.run.room + " " + c.run.gameMode + "/" + c.run.soloMode;
        EXPECT_EQ(s->room(), c.next) << what;
        EXPECT_EQ(unlocked(*s), c.achievements) << what;
        EXPECT_EQ(s->game().g.lastLevelName, c.run.room);
        EXPECT_EQ(s->game().g.lastLevelPlayed, s->game().rt.roomIndex(c.run.room));
    }
}

TEST(LevelEnd, FinaleUnderTenMinutesInEveryFullRun) {
    for (const char* mode : {"arcade", "unlimited", "challenge", "speedrun"}) {
        auto at = win({"levelFinale", mode, "practice", 1, 1, 0, 36000});
        EXPECT_EQ(unlocked(*at), (Names{"ach2", "ach1"})) << mode;
        auto over = win({"levelFinale", mode, "practice", 1, 1, 0, 36001});
        EXPECT_EQ(unlocked(*over), Names{"ach1"}) << mode;
    }
}

TEST(LevelEnd, TimedLevelUnderFortyFiveSecondsAndItsUpload) {
    auto at = win({"level4", "solo", "solospeedrun", 1, 0, 0, 2699});
    EXPECT_EQ(unlocked(*at), (Names{"ach7", "ach9"}));
    auto over = win({"level4", "solo", "solospeedrun", 1, 0, 0, 2700});
    EXPECT_EQ(unlocked(*over), Names{"ach7"});
    ASSERT_EQ(uploads(*over).size(), 1u);
    EXPECT_EQ(uploads(*over)[0].board, "5");
    EXPECT_EQ(uploads(*over)[0].score, 2700);
    auto secret = win({"secretLevel2", "solo", "solospeedrun", 0, 0, 0, 9000});
    ASSERT_EQ(uploads(*secret).size(), 1u);
    EXPECT_EQ(uploads(*secret)[0].board, "15");
    EXPECT_EQ(uploads(*secret)[0].score, 9000);
    for (const char* solo : {"practice", "yolo"})
        EXPECT_TRUE(uploads(*win({"level4", "solo", solo, 0, 0, 0, 2000})).empty()) << solo;
    for (const char* full : {"arcade", "speedrun"})
        EXPECT_TRUE(uploads(*win({"level4", full, "solospeedrun", 0, 0, 0, 2000})).empty()) << full;
}

TEST(LevelEnd, RecordsOnlyInTimedAndYoloAttemptsAndOnlyImproving) {
    std::string dir = freshSaveDir();
    auto record = [&](const char* key) {
        return IniDocument::parse(SaveFolder(dir).rawContent("runs.runs").value_or("")).readReal("level2", key, -1);
    };
    struct Case { const char* gameMode; const char* soloMode; double deaths, time; double keptTime, keptDeaths; };
    const Case cases[] = {
        {"solo", "practice", 5, 3000, -1, -1},     {"arcade", "solospeedrun", 5, 3000, -1, -1},
        {"solo", "solospeedrun", 5, 3000, 3000, 5}, {"solo", "solospeedrun", 5, 3000, 3000, 5},
        {"solo", "solospeedrun", 6, 2999, 2999, 5}, {"solo", "solospeedrun", 4, 4000, 2999, 4},
        {"solo", "yolo", 0, 100, 2999, 0},          {"solo", "solospeedrun", 0, 5000, 2999, 0},
        {"speedrun", "solospeedrun", 0, 10, 2999, 0},
    };
    for (const Case& c : cases) {
        auto s = win({"level2", c.gameMode, c.soloMode, c.deaths, 0, 0, c.time}, dir);
        EXPECT_EQ(record("runTime"), c.keptTime) << c.gameMode << "/" << c.soloMode << " " << c.time;
        EXPECT_EQ(record("runDeaths"), c.keptDeaths) << c.gameMode << "/" << c.soloMode << " " << c.deaths;
    }
}

TEST(LevelEnd, SnailLevelGoesToTheMainMenuWithItsOwnToast) {
    std::string dir = freshSaveDir();
    auto s = win({"snailLevel", "solo", "solospeedrun", 0, 0, 0, 100, "set by the controls screen"}, dir);
    EXPECT_EQ(s->room(), "room_mainMenu");
    EXPECT_TRUE(unlocked(*s).empty());
    EXPECT_TRUE(uploads(*s).empty());
    EXPECT_FALSE(SaveFolder(dir).exists("runs.runs")) << "no records, no flags";
    ASSERT_EQ(s->count("achievementToast"), 1);
    EXPECT_EQ(s->first("achievementToast")->fieldsOf<AchievementToastFields>().stringAch, "set by the controls screen");
}

TEST(LevelEnd, TwoUnlocksShowTwoToastsOnTheNextScreen) {
    auto s = win({"level6", "solo", "practice"});
    EXPECT_EQ(s->room(), "room_practiceRunResults");
    auto toasts = s->all("achievementToast");
    ASSERT_EQ(toasts.size(), 2u);
    const auto& a = toasts[0]->fieldsOf<AchievementToastFields>();
    const auto& b = toasts[1]->fieldsOf<AchievementToastFields>();
    EXPECT_EQ(a.stringAch, "Beat a level without dying");
    EXPECT_EQ(b.stringAch, "Beat a level without slow motion");
    EXPECT_EQ(a.yPos - b.yPos, 10);
    // Already unlocked: reported and written again, without a toast.
    std::string dir = freshSaveDir();
    auto again = win({"level6", "solo", "practice", 0, 0, 0, -1, "", true}, dir);
    EXPECT_EQ(unlocked(*again), (Names{"ach6", "ach7"}));
    EXPECT_EQ(again->count("achievementToast"), 0);
    IniDocument doc = IniDocument::parse(SaveFolder(dir).rawContent("runs.runs").value_or(""));
    EXPECT_EQ(doc.readReal("ach", "ach6", -1), 1);
    EXPECT_EQ(doc.readReal("ach", "ach7", -1), 1);
}

}  // namespace
}  // namespace orb::test
