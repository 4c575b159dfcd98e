// What a won level leads to in each mode, the achievements the level end unlocks, the
// records it keeps and the leaderboard uploads it makes.
#include <filesystem>
#include <fstream>

#include "game/achievements/achievement_toast.hpp"
#include "game/core/game_modes.hpp"
#include "game/core/rooms.hpp"
#include "game/core/run_start.hpp"
#include "platform/ini_file.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

// A layout for `room` whose first climb takes its one pickup. Named for the running test,
// since tests run side by side and one must not rewrite the file another is reading.
std::string quickWinRoom(const std::string& room) {
    // Null when no test is running, so this may be called only from inside a test.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto path = scratchDir() / (std::string("quick_win_") + info->name() + "_" + room + ".room");
    // The stream is a temporary, so the file is flushed and closed before its path is returned.
    // The pickup sits 40 straight above the player, where holding thrust alone reaches it.
    std::ofstream(path) << "room " << room << "\nsize 384 216\nplayer 192 150\ncollectible 192 110\n";
    return path.string();
}

// The constructor's defaults let a case give just what it is about: {"level1"} is an arcade
// attempt with no deaths, no slow motion, a closed gate, the clock left as it ran and all flags at
// 0. The values go by position, so a case that sets timeCounter has to spell out the ones before
// it.
struct Attempt {
    std::string room, gameMode, soloMode;
    double deaths, slowTimer, gateLive;
    double timeCounter;     // set once the level is won, when >= 0
    std::string toastText;  // achievementToastString, set on the win when not empty
    bool unlockedBefore;    // every flag already 1
    Attempt(std::string r, std::string mode = "arcade", std::string solo = "practice", double d = 0, double slow = 0,
            double gate = 0, double time = -1, std::string toast = "", bool before = false)
        : room(std::move(r)), gameMode(std::move(mode)), soloMode(std::move(solo)), deaths(d), slowTimer(slow),
          gateLive(gate), timeCounter(time), toastText(std::move(toast)), unlockedBefore(before) {}
};

// What one won level led to: the room, the store calls it made, the toasts it raised.
struct Outcome {
    std::string room;
    std::vector<ServiceCall> calls;
    std::vector<AchievementToastFields> toasts;
};

// One game that plays attempt after attempt, each from a fresh run in its room (starting
// the game once keeps the suite quick). Every level room has a quick-win layout.
class LevelPlayer {
public:
    // The start in testRoom only brings the game up; play() moves it to the level wanted. Tests
    // that read the save files afterwards find them through dir().
    explicit LevelPlayer(const std::string& dir = freshSaveDir()) : dir_(dir), s_(arguments(), dir) {
        keepAsShipped(s_);
        s_.run(1);
    }
    const std::string& dir() const { return dir_; }
    Scenario& scenario() { return s_; }

    // Plays the attempt's room until the level end has changed the room. The counters are
    // set on the win, after the run clock has stopped.
    Outcome play(const Attempt& run) {
        // The game is shared by all attempts, so whatever an earlier one left behind that could
        // show in the outcome is cleared first: toasts still on screen and flags already unlocked.
        Game& game = s_.game();
        GameGlobals& g = game.g;
        for (Entity* t : s_.all("achievementToast")) game.rt.destroy(*t);
        g.ach.fill(0);
        // The names are dereferenced unchecked, so an attempt must use mode names the game knows.
        g.gameMode = *gameModeNamed(run.gameMode);
        g.soloMode = *soloModeNamed(run.soloMode);
        // The run starts after the modes are set and before the room is entered, so the level
        // begins with both in place.
        runStart(game);
        game.rt.gotoRoom(game.rt.roomIndex(run.room));
        const long long f = s_.frame();
        // Thrust goes down at f + 3 and the next run stops at f + 2, so the room is checked before
        // the ship starts to climb. Space then stays down until the attempt is over.
        s_.script(std::to_string(f + 3) + " down Space\n");
        s_.run(2);
        EXPECT_EQ(s_.room(), run.room);
        // The limit of 200 frames turns a level that is never won into a failed check instead of
        // an endless loop.
        for (int i = 0; i < 200 && s_.count("win") == 0; ++i) s_.run(1);
        EXPECT_EQ(s_.count("win"), 1) << run.room;
        // Set between the win and the end of the level, so the level end judges these values and
        // not what the short climb really produced.
        g.deaths = run.deaths, g.slowTimer = run.slowTimer, g.gateLive = run.gateLive;
        if (run.timeCounter >= 0) g.timeCounter = run.timeCounter;
        if (!run.toastText.empty()) g.achievementToastString = run.toastText;
        // With the flags already at 1 the level end meets achievements unlocked earlier, the case
        // in which no toast is due.
        if (run.unlockedBefore) g.ach.fill(1);
        // The store's list runs on through all attempts. Its length here marks where this
        // attempt's calls begin: with 12 calls before and 15 after, the outcome gets the last 3.
        const std::size_t before = game.store().calls()->size();
        for (int i = 0; i < 100 && s_.room() == run.room; ++i) s_.run(1);
        Outcome out{s_.room(), {}, {}};
        const auto& calls = *game.store().calls();
        out.calls.assign(calls.begin() + std::ptrdiff_t(before), calls.end());
        // The fields are copied, since the next attempt destroys these entities while a test may
        // still hold the outcome.
        for (Entity* t : s_.all("achievementToast")) out.toasts.push_back(t->fieldsOf<AchievementToastFields>());
        EXPECT_EQ(g.lastLevelName, run.room);
        EXPECT_EQ(g.lastLevelPlayed, game.rt.roomIndex(run.room));
        // Thrust is let go so that the next attempt's press is a new one.
        s_.script(std::to_string(s_.frame() + 1) + " up Space\n");
        s_.run(1);
        return out;
    }

private:
    // Static because it runs in the initializer list, before the scenario exists. The loop takes
    // the room constants from level1 to snailLevel as one unbroken range and gives each its own
    // layout.
    static std::vector<std::string> arguments() {
        std::vector<std::string> args = {"--room", "testRoom"};
        for (int r = level1; r <= snailLevel; ++r) {
            args.push_back("--room-file");
            args.push_back(quickWinRoom(roomRow(r).name));
        }
        return args;
    }

    std::string dir_;
    Scenario s_;
};

// The names keep the order of the calls, and the tests compare that order as well.
std::vector<std::string> unlocked(const Outcome& o) {
    std::vector<std::string> out;
    for (const ServiceCall& c : o.calls)
        if (c.call == "setAchievement") out.push_back(c.textArgs[0].second);
    return out;
}

struct Upload { std::string board; double score; };
// Also checks the pairing for every test that uses it: an uploadScore must directly follow a
// findOrCreateLeaderboard for the same board, with sort and display both 1.
std::vector<Upload> uploads(const Outcome& o) {
    std::vector<Upload> out;
    const auto& calls = o.calls;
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

// Zero deaths earn ach6 and a zero slowTimer earns ach7, so a case gives nonzero values to keep
// either out. With 2 deaths and no slow motion, level11 earns ach7 alone.
TEST(LevelEnd, RoutesEachModeAndUnlocksWhatTheLevelEarned) {
    struct Case {
        Attempt run;
        const char* next;
        Names achievements;
    };
    // The numbers after the modes are deaths, slowTimer, gateLive and timeCounter. The times of
    // 4000, 5000 and 50000 are slow enough to keep ach9 and ach2 out of the lists.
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
    // One player serves all cases, which works because play() clears the flags: ach7 can be earned
    // again in case after case.
    LevelPlayer player;
    for (const Case& c : cases) {
        const Outcome o = player.play(c.run);
        const std::string what = c.run.room + " " + c.run.gameMode + "/" + c.run.soloMode;
        EXPECT_EQ(o.room, c.next) << what;
        EXPECT_EQ(unlocked(o), c.achievements) << what;
    }
}

// Ten minutes are 10 * 60 * 60 = 36000 frames, and the limit is inclusive: 36000 still earns ach2,
// 36001 does not. ach2 comes first because the level end gives it, while ach1 waits for the result
// screen to open.
TEST(LevelEnd, FinaleUnderTenMinutesInEveryFullRun) {
    LevelPlayer player;
    for (const char* mode : {"arcade", "unlimited", "challenge", "speedrun"}) {
        EXPECT_EQ(unlocked(player.play({"levelFinale", mode, "practice", 1, 1, 0, 36000})), (Names{"ach2", "ach1"}))
            << mode;
        EXPECT_EQ(unlocked(player.play({"levelFinale", mode, "practice", 1, 1, 0, 36001})), Names{"ach1"}) << mode;
    }
}

// Forty-five seconds are 2700 frames, and here the limit is exclusive: 2699 earns ach9, 2700 does
// not. The single death keeps ach6 out.
TEST(LevelEnd, TimedLevelUnderFortyFiveSecondsAndItsUpload) {
    LevelPlayer player;
    EXPECT_EQ(unlocked(player.play({"level4", "solo", "solospeedrun", 1, 0, 0, 2699})), (Names{"ach7", "ach9"}));
    // Played on the same save right after the 2699, so this time is no record and must be uploaded
    // all the same.
    const Outcome over = player.play({"level4", "solo", "solospeedrun", 1, 0, 0, 2700});
    EXPECT_EQ(unlocked(over), Names{"ach7"});
    // Asserted, not expected, because the lines below index the first upload.
    ASSERT_EQ(uploads(over).size(), 1u);
    EXPECT_EQ(uploads(over)[0].board, "5");
    EXPECT_EQ(uploads(over)[0].score, 2700) << "uploaded although slower than the best";
    const Outcome secret = player.play({"secretLevel2", "solo", "solospeedrun", 0, 0, 0, 9000});
    ASSERT_EQ(uploads(secret).size(), 1u);
    EXPECT_EQ(uploads(secret)[0].board, "15");
    EXPECT_EQ(uploads(secret)[0].score, 9000);
    // A time of 2000 would be worth uploading, so it is the mode that holds it back: first the
    // untimed sub-modes, then full runs that still carry solospeedrun as their sub-mode.
    for (const char* solo : {"practice", "yolo"})
        EXPECT_TRUE(uploads(player.play({"level4", "solo", solo, 0, 0, 0, 2000})).empty()) << solo;
    for (const char* full : {"arcade", "speedrun"})
        EXPECT_TRUE(uploads(player.play({"level4", full, "solospeedrun", 0, 0, 0, 2000})).empty()) << full;
}

// The rows share one save and build on each other, so their order matters. Time and deaths improve
// separately: 6 deaths in 2999 frames lowers the time from 3000 but keeps 5 deaths, then 4 deaths
// in 4000 lowers only the deaths. The yolo row's 100 frames leave the time at 2999, and the
// closing speedrun row changes nothing.
TEST(LevelEnd, RecordsOnlyInTimedAndYoloAttemptsAndOnlyImproving) {
    LevelPlayer player;
    const std::string& dir = player.dir();
    // Parses the file afresh at each call, so it sees what the last attempt wrote. A missing file,
    // section or key reads as -1, the value the first two rows expect.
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
        player.play({"level2", c.gameMode, c.soloMode, c.deaths, 0, 0, c.time});
        EXPECT_EQ(record("runTime"), c.keptTime) << c.gameMode << "/" << c.soloMode << " " << c.time;
        EXPECT_EQ(record("runDeaths"), c.keptDeaths) << c.gameMode << "/" << c.soloMode << " " << c.deaths;
    }
}

// No deaths, no slow motion and a time of 100 in a timed attempt would earn achievements and an
// upload in an ordinary level, so the empty results come from the room itself.
TEST(LevelEnd, SnailLevelGoesToTheMainMenuWithItsOwnToast) {
    LevelPlayer player;
    const Outcome o = player.play({"snailLevel", "solo", "solospeedrun", 0, 0, 0, 100, "set by the controls screen"});
    EXPECT_EQ(o.room, "room_mainMenu");
    EXPECT_TRUE(unlocked(o).empty());
    EXPECT_TRUE(uploads(o).empty());
    // Holds because the player began with a fresh save folder and this is its only attempt.
    EXPECT_FALSE(SaveFolder(player.dir()).exists("runs.runs")) << "no records, no flags";
    ASSERT_EQ(o.toasts.size(), 1u);
    EXPECT_EQ(o.toasts[0].stringAch, "set by the controls screen");
}

// The default zeros earn ach6 and ach7 together. The toasts must not overlap: the first one's yPos
// is 10 greater than the second's.
TEST(LevelEnd, TwoUnlocksShowTwoToastsOnTheNextScreen) {
    LevelPlayer player;
    const Outcome o = player.play({"level6", "solo", "practice"});
    EXPECT_EQ(o.room, "room_practiceRunResults");
    ASSERT_EQ(o.toasts.size(), 2u);
    EXPECT_EQ(o.toasts[0].stringAch, "Beat a level without dying");
    EXPECT_EQ(o.toasts[1].stringAch, "Beat a level without slow motion");
    EXPECT_EQ(o.toasts[0].yPos - o.toasts[1].yPos, 10);
    // Already unlocked: reported and written again, without a toast.
    std::filesystem::remove(player.dir() + "/runs.runs");
    // The save was removed just before, so the two flags read below can only come from this
    // attempt. The last argument sets the flags to 1 on the win.
    const Outcome again = player.play({"level6", "solo", "practice", 0, 0, 0, -1, "", true});
    EXPECT_EQ(unlocked(again), (Names{"ach6", "ach7"}));
    EXPECT_TRUE(again.toasts.empty());
    IniDocument doc = IniDocument::parse(SaveFolder(player.dir()).rawContent("runs.runs").value_or(""));
    EXPECT_EQ(doc.readReal("ach", "ach6", -1), 1);
    EXPECT_EQ(doc.readReal("ach", "ach7", -1), 1);
}

}  // namespace
}  // namespace orb::test
