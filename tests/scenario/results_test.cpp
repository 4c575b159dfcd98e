// The six result screens: what they show for a known run, their menus and what arriving
// does.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/achievements/leaderboard_pages.hpp"
#include "game/screens/results_screen.hpp"
#include "game/modes/time_text.hpp"
#include "scenario.hpp"
#include "text_log.hpp"

namespace orb::test {
namespace {

using Texts = std::vector<std::string>;

// A run as it ends: 3 min 25.75 s, 17 deaths, 300 frames of slow motion, lost or won after level5.
const std::vector<std::string> kRun = {"timeCounter=12345", "deaths=17",        "slowTimer=300",
                                       "lastLevelPlayed=6", "lastLevelName=level5", "gameMode=arcade",
                                       "soloMode=practice", "ach1=1"};

// Each "name=value" string in sets becomes its own --set pair, so a test can copy kRun and push
// one more setting. Frame 1 has already run on return, so the key scripts in these tests start at
// frame 3, and a following run(2) plays frames 2 and 3.
Scenario screen(const std::string& room, std::vector<std::string> sets = kRun) {
    std::vector<std::string> args = {"--room", room};
    for (const auto& s : sets) args.insert(args.end(), {"--set", s});
    Scenario s(args);
    s.run(1);  // the first frame ends in the room
    return s;
}

// The log listens to the canvas just while this function runs, and the texts come back in drawing
// order. The call uses up a frame, so a caller that runs a script afterwards has to count it.
Texts drawnInOneFrame(Scenario& s) {
    TextLog log(s.game().canvas);
    s.run(1);
    return log.texts();
}

// Counts the logged calls of that name since the scenario began; the comparison adds 1 for a match
// and 0 otherwise.
int storeCalls(Scenario& s, const std::string& call) {
    int n = 0;
    for (const auto& c : *s.game().store().calls()) n += c.call == call;
    return n;
}

// Looks at the sounds playing at this moment, so a test has to ask soon after the key press that
// should start one.
bool plays(Scenario& s, int sound) {
    for (const auto& p : s.game().audio().playing())
        if (p.sound == sound) return true;
    return false;
}

// The full list is compared, so a missing row, an extra row or a changed order fails, trailing
// spaces included. At 60 frames a second 12345 frames are 205.75 s, shown as 03:25.75; the 300
// slow frames count double, 600 frames or 10 s. kRun sets ach1 beforehand because arriving on the
// speedrun and campaign end screens earns it, and the toast's text could otherwise join the list.
TEST(Results, EachScreenShowsItsRowsForAKnownRun) {
    struct Case { const char* room; Texts texts; };
    const Case cases[] = {
        {"room_soloRunResults",
         {"SINGLE MISSION RESULTS", "LEVEL:   ", "Level 5", "TIME:   ", "03:25.75", "FRAMES: ", "12345", "DEATHS: ",
          "17", "RETRY", "BACK"}},
        {"room_practiceRunResults",
         {"TEST MISSION RESULTS", "LEVEL:   ", "Level 5", "TIME:   ", "03:25.75", "FRAMES: ", "12345", "DEATHS: ",
          "17", "SLOW MOTION TIME: ", "~00:10.0", "RETRY", "BACK"}},
        {"room_yoloRunResults",
         {"YOLO MISSION RESULTS", "LEVEL:   ", "Level 5", "TIME:   ", "03:25.75", "FRAMES: ", "12345", "DEATHS: ",
          "YOLO", "SLOW MOTION TIME: ", "~00:10.0", "RETRY", "BACK"}},
        {"room_speedrunResults",
         {"SPEEDRUN MISSION RESULTS", "TIME:   ", "03:25.75", "FRAMES: ", "12345", "DEATHS: ", "17", "RETRY", "BACK"}},
        {"room_gameOver",
         {"MISSION FAILURE", "COMPLETION:   ", "45%", "MODE:   ", "ARCADE", "TIME:   ", "03:25.75", "FRAMES: ",
          "12345", "SLOW MOTION TIME: ", "~00:10.0", "RETRY", "BACK"}},
        {"room_campaignRunEnd",
         {"MISSION COMPLETE", "MODE:   ", "ARCADE", "TIME:   ", "03:25.75", "FRAMES: ", "12345", "DEATHS: ", "17",
          "SLOW MOTION TIME: ", "~00:10.0", "RETRY", "BACK"}},
    };
    for (const Case& c : cases) {
        Scenario s = screen(c.room);
        EXPECT_EQ(drawnInOneFrame(s), c.texts) << c.room;
        EXPECT_EQ(s.game().g.deaths, 17) << "the run counters are not cleared on arrival";
    }
}

TEST(Results, RowsStandInALabelColumnAndARightAlignedValueColumn) {
    Scenario s = screen("room_campaignRunEnd");
    TextLog log(s.game().canvas);
    s.run(1);
    const auto& l = log.lines();
    ASSERT_GE(l.size(), 11u);
    // The title is l[0]; row r then draws its label at 1 + 2r and its value at 2 + 2r. The five
    // rows here, MODE to SLOW MOTION TIME, fill 1 to 10, which puts RETRY at 11. A row added to or
    // taken from this screen shifts these indices.
    for (std::size_t row = 0; row < 5; ++row) {
        const DrawnText &label = l[1 + 2 * row], &value = l[2 + 2 * row];
        EXPECT_EQ(label.x, l[1].x) << label.text;
        EXPECT_EQ(value.x, l[2].x) << value.text << ": one right edge";
        EXPECT_EQ(value.y, label.y);
        EXPECT_GT(value.x, label.x);
        if (row > 0) {
            // 2 * row - 1 is the label of the row before: for row 2 it is l[3], the label of row
            // 1.
            EXPECT_GT(label.y, l[2 * row - 1].y);
        }
    }
    EXPECT_LT(l[0].y, l[1].y) << "title on top";
    EXPECT_GT(l[11].y, l[9].y) << "menu under the rows";
}

// The argument is a room number, one more than the main levels won: 6 stands for five wins of
// eleven, 45.45 %, shown as 45%. The share is cut, not rounded, as ten wins show: 90.9 gives 90%.
// Both ends are clamped: 18 would come to 17 wins of 11 but stays at 100%, and 0 does not go below
// 0%.
TEST(Results, CompletionIsTheShareOfMainLevelsWon) {
    const char* shown[] = {"0%", "9%", "18%", "27%", "36%", "45%", "54%", "63%", "72%", "81%", "90%", "100%"};
    for (int won = 0; won <= 11; ++won) EXPECT_EQ(completionText(won + 1), shown[won]) << won;
    EXPECT_EQ(completionText(18), "100%") << "a run through secretLevel5 has won every main level";
    EXPECT_EQ(completionText(0), "0%");
}

// A name outside the eleven levels and the secret ones gets the text "Null", even when it looks
// like a level, as level12 does, or is empty.
TEST(Results, LevelLabels) {
    EXPECT_EQ(levelLabel("level1"), "Level 1");
    EXPECT_EQ(levelLabel("level11"), "Level 11");
    EXPECT_EQ(levelLabel("secretLevel5"), "Secret Level 5");
    for (const char* other : {"levelFinale", "level12", "snailLevel", ""}) EXPECT_EQ(levelLabel(other), "Null");
}

// The third entry needs both platform 1 and a screen that has a leaderboard, so the cases vary one
// condition at a time. It is drawn after BACK, which is why the last text of the frame tells the
// two menus apart.
TEST(Results, LeaderboardsOnlyOnTheSteamBuild) {
    struct Case { const char* room; const char* platform; int entries; };
    const Case cases[] = {{"room_soloRunResults", "1", 3},   {"room_speedrunResults", "1", 3},
                          {"room_soloRunResults", "2", 2},   {"room_speedrunResults", "0", 2},
                          {"room_practiceRunResults", "1", 2}, {"room_gameOver", "1", 2}};
    for (const Case& c : cases) {
        auto sets = kRun;
        sets.push_back(std::string("platform=") + c.platform);
        Scenario s = screen(c.room, sets);
        // Three taps are one more than the longest menu needs. With three entries a wrapping
        // cursor would end on 0 instead of 2; with two entries it would end on 1 either way, so
        // the three-entry cases are the ones that rule out wrapping.
        s.script("3 down Down\n4 up Down\n5 down Down\n6 up Down\n7 down Down\n8 up Down\n");
        Texts texts = drawnInOneFrame(s);
        EXPECT_EQ(texts.back(), c.entries == 3 ? "Leaderboards" : "BACK") << c.room << " " << c.platform;
        s.run(6);
        // -1 is no valid cursor position, so the check below also fails if no entity carries
        // ResultFields.
        double mpos = -1;
        for (const auto& ent : s.game().rt.entities())
            if (auto* f = ent->fieldsIf<ResultFields>()) mpos = f->mpos;
        EXPECT_EQ(mpos, c.entries - 1) << c.room << " " << c.platform << ": the cursor stops at the last entry";
    }
}

// Enter falls in frame 7, the last one run. The page opens as an overlay over the game, so the
// room must not change. Room number 6 is level5, the level kRun ends after.
TEST(Results, LeaderboardsOpensThePageOfTheLevelJustWon) {
    auto sets = kRun;
    sets.push_back("platform=1");
    Scenario s = screen("room_soloRunResults", sets);
    s.script("3 down Down\n4 up Down\n5 down Down\n6 up Down\n7 down Enter\n");
    s.run(6);
    EXPECT_EQ(s.room(), "room_soloRunResults");
    ASSERT_EQ(storeCalls(s, "openOverlay"), 1);
    EXPECT_EQ(s.game().store().calls()->back().textArgs.at(0).second, *levelLeaderboardPage(6));
}

// Unlike kRun these settings leave ach1 out, so the achievement and its toast come from arriving
// on the screen.
TEST(Results, SpeedrunArrivalBeatsTheGameAndUploadsOnce) {
    std::vector<std::string> sets = {"timeCounter=40000", "platform=1", "gameMode=speedrun"};
    Scenario s = screen("room_speedrunResults", sets);
    EXPECT_EQ(s.game().g.ach[0], 1);
    EXPECT_EQ(s.count("achievementToast"), 1);
    EXPECT_EQ(s.game().g.achievementToastString, "Beat the Game");
    // A reference to the live log, not a copy: back() further down sees the calls made after the
    // second run.
    const auto& calls = *s.game().store().calls();
    ASSERT_EQ(storeCalls(s, "uploadScore"), 1);
    ASSERT_EQ(storeCalls(s, "findOrCreateLeaderboard"), 1);
    // The last call on arrival holds both the board's name and the score, which is the run's
    // length in frames.
    EXPECT_EQ(calls.back().textArgs.at(0).second, "speedrunMode");
    EXPECT_EQ(calls.back().numberArgs.at(0).second, 40000);
    // Choosing Leaderboards opens the page and uploads nothing more.
    s.script("3 down Down\n4 up Down\n5 down Down\n6 up Down\n7 down Enter\n");
    s.run(6);
    EXPECT_EQ(storeCalls(s, "uploadScore"), 1);
    EXPECT_EQ(storeCalls(s, "openOverlay"), 1);
    EXPECT_EQ(calls.back().textArgs.at(0).second, speedrunLeaderboardPage());
}

// Separates the two effects of arrival: the achievement comes on platform 2 as well, while the
// upload needs the speedrun screen and platform 1 together. The campaign end therefore uploads
// nothing even on platform 1.
TEST(Results, NoUploadOffTheSteamBuildAndCampaignEndBeatsTheGame) {
    Scenario speedrun = screen("room_speedrunResults", {"platform=2"});
    EXPECT_EQ(storeCalls(speedrun, "uploadScore"), 0);
    EXPECT_EQ(speedrun.game().g.ach[0], 1);
    Scenario campaign = screen("room_campaignRunEnd", {"platform=1"});
    EXPECT_EQ(campaign.game().g.ach[0], 1);
    EXPECT_EQ(storeCalls(campaign, "uploadScore"), 0);
}

// The first three screens restart at level1 whatever level was played last. The single-level ones
// go back to the room in lastLevelPlayed, so 9 gives level8 and 16 gives secretLevel3. 99 names no
// room, and RETRY then falls back to the level select.
TEST(Results, RetryStartsAFreshRun) {
    struct Case { const char* room; std::vector<std::string> sets; const char* target; };
    const Case cases[] = {
        {"room_gameOver", {"gameMode=challenge", "deaths=25", "lastLevelPlayed=7", "timeCounter=999"}, "level1"},
        {"room_campaignRunEnd", {"gameMode=unlimited", "deaths=3", "lastLevelPlayed=13"}, "level1"},
        {"room_speedrunResults", {"gameMode=speedrun", "deaths=3", "lastLevelPlayed=13"}, "level1"},
        {"room_soloRunResults", {"gameMode=solo", "soloMode=solospeedrun", "deaths=2", "lastLevelPlayed=9"}, "level8"},
        {"room_practiceRunResults", {"gameMode=solo", "deaths=2", "lastLevelPlayed=16"}, "secretLevel3"},
        {"room_yoloRunResults", {"gameMode=solo", "soloMode=yolo", "lastLevelPlayed=5"}, "level4"},
        {"room_yoloRunResults", {"gameMode=solo", "soloMode=yolo", "lastLevelPlayed=99"}, "room_levelSelect"},
    };
    for (const Case& c : cases) {
        auto sets = c.sets;
        // Nonzero starting values, so that the zeros checked after RETRY prove a reset and not
        // just untouched defaults.
        sets.insert(sets.end(), {"slowTimer=40", "secretCollectibles=4", "gateLive=1", "timer=1"});
        Scenario s = screen(c.room, sets);
        // Both modes are copied before the key press, since RETRY sets up a new run and the
        // globals read afterwards are the new run's.
        const GameMode mode = s.game().g.gameMode;
        const SoloMode solo = s.game().g.soloMode;
        s.script("3 down Enter\n4 up Enter\n");
        s.run(2);
        EXPECT_TRUE(plays(s, 27)) << c.room;
        EXPECT_EQ(s.room(), c.target) << c.room;
        const GameGlobals& g = s.game().g;
        // With no level to retry no new run starts, so the counters and modes are not checked for
        // this case.
        if (std::string(c.target) == "room_levelSelect") continue;
        for (double v : {g.deaths, g.slowTimer, g.secretCollectibles, g.gateLive})
            EXPECT_EQ(v, 0) << c.room << ": full lives, fresh counters";
        EXPECT_EQ(modeName(g.gameMode), modeName(mode)) << "the same mode";
        EXPECT_EQ(modeName(g.soloMode), modeName(solo)) << "the same sub-mode";
    }
}

// BACK is the second entry on all six screens, so one Down and an Enter in frame 5 reach it. The
// counters must survive here, whereas RETRY clears them.
TEST(Results, BackGoesToTheParentScreen) {
    struct Case { const char* room; const char* target; };
    for (Case c : {Case{"room_soloRunResults", "room_levelSelect"}, Case{"room_practiceRunResults", "room_levelSelect"},
                   Case{"room_yoloRunResults", "room_levelSelect"}, Case{"room_speedrunResults", "room_mainMenu"},
                   Case{"room_gameOver", "room_mainMenu"}, Case{"room_campaignRunEnd", "room_mainMenu"}}) {
        Scenario s = screen(c.room);
        s.script("3 down Down\n4 up Down\n5 down Enter\n6 up Enter\n");
        s.run(4);
        EXPECT_EQ(s.room(), c.target) << c.room;
        EXPECT_EQ(s.game().g.deaths, 17) << "BACK leaves the run counters";
    }
}

// Checks the sound as well as the room: RETRY plays sound 27 when chosen, so its absence shows
// that none of these keys confirmed an entry.
TEST(Results, TheBackActionDoesNothing) {
    for (const char* room : {"room_soloRunResults", "room_speedrunResults", "room_gameOver", "room_campaignRunEnd"}) {
        Scenario s = screen(room);
        s.script("3 down X\n4 up X\n5 down Escape\n6 up Escape\n7 down S\n8 up S\n");
        s.run(8);
        EXPECT_EQ(s.room(), room);
        EXPECT_FALSE(plays(s, 27)) << room;
    }
}

}  // namespace
}  // namespace orb::test

namespace orb::test {
namespace {

// The fixture takes the place of level1 and kills the ship soon after the start. With 24 deaths
// already counted, that one makes 25 and ends a challenge run.
TEST(ResultsFlow, ARunLostInLevel1ShowsNoCompletionAndRetryBringsFullLives) {
    Scenario s({"--room-file", fixture("results/level1_deadly_start.room"), "--room", "level1", "--set",
                "gameMode=challenge", "--set", "deaths=24"});
    // The limit of 120 frames keeps the test from hanging if the ship survives; the assertion
    // after the loop then reports it.
    for (int i = 0; i < 120 && s.room() != "room_gameOver"; ++i) s.run(1);
    ASSERT_EQ(s.room(), "room_gameOver");
    EXPECT_EQ(s.game().g.deaths, 25);
    Texts texts = drawnInOneFrame(s);
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[1], "COMPLETION:   ");
    EXPECT_EQ(texts[2], "0%");
    EXPECT_EQ(texts[4], "CHALLENGE");
    // The frame of the loss is not fixed, so the key events are numbered from the current frame:
    // now + 1 is the very next one to run.
    const long long now = s.frame();
    s.script(std::to_string(now + 1) + " down Enter\n" + std::to_string(now + 2) + " up Enter\n");
    s.run(1);  // the room changes at the end of this frame, before any ship of level1 explodes
    EXPECT_EQ(s.room(), "level1");
    EXPECT_EQ(s.game().g.deaths, 0);
    EXPECT_EQ(modeName(s.game().g.gameMode), "challenge");
}

}  // namespace
}  // namespace orb::test

namespace orb::test {
namespace {

// Returns the replay as text, not as a path, so that a test can add its own input lines to it. A
// file that cannot be opened gives an empty string.
std::string replayOf(const std::string& level) {
    std::ifstream in(std::string(ORBIVANE_DATA_DIR) + "/replays/" + level + ".input");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Level 1 flown by its stored replay as a single level, until its result screen shows.
Scenario soloLevel1(const std::string& soloMode, const std::string& extraInput) {
    Scenario s({"--room", "level1", "--set", "gameMode=solo", "--set", "soloMode=" + soloMode});
    // The script is set before the first frame because the replay's frame numbers count from the
    // start of the game. The extra lines are joined directly to the replay, so its text has to end
    // with a line break. Their frames may be earlier than the replay's last ones.
    s.script(replayOf("level1") + extraInput);
    s.run(1);  // the first frame ends in level1
    // Gives up after 1500 frames, possibly still in level1, so callers assert the room before they
    // look at the screen.
    for (int i = 0; i < 1500 && s.room() == "level1"; ++i) s.run(1);
    return s;
}

// The expected time and frame count come from the run's own clock, so a newly recorded replay of
// another length does not break the test.
TEST(ResultsFlow, ATimedSingleLevelEndsOnItsScreenWithTheRunsFigures) {
    Scenario s = soloLevel1("solospeedrun", "");
    ASSERT_EQ(s.room(), "room_soloRunResults");
    const GameGlobals& g = s.game().g;
    EXPECT_GT(g.timeCounter, 0);
    const Texts texts = drawnInOneFrame(s);
    const Texts expected = {"SINGLE MISSION RESULTS", "LEVEL:   ", "Level 1", "TIME:   ", timeText(g.timeCounter, true),
                            "FRAMES: ", wholeNumber(g.timeCounter), "DEATHS: ", "0", "RETRY", "BACK"};
    // An achievement toast of the level end may also be showing: compare the screen's own lines.
    ASSERT_GE(texts.size(), expected.size());
    EXPECT_EQ(Texts(texts.begin(), texts.begin() + long(expected.size())), expected);
}

// The action is held from frame 2 up to its release in frame 102, which makes 100 slow frames,
// shown as the time of 200. The title and four rows take texts 0 to 8, so the slow motion row is
// at 9 and 10.
TEST(ResultsFlow, SlowMotionInAPracticeRunShowsAsTwiceItsFrames) {
    // Slow motion changes no game logic, so the replay still wins with the action held.
    Scenario s = soloLevel1("practice", "2 down X\n102 up X\n");
    ASSERT_EQ(s.room(), "room_practiceRunResults");
    EXPECT_EQ(s.game().g.slowTimer, 100);
    const Texts texts = drawnInOneFrame(s);
    ASSERT_GE(texts.size(), 11u);
    EXPECT_EQ(texts[9], "SLOW MOTION TIME: ");
    EXPECT_EQ(texts[10], "~" + framesToTimeDisp(200));
    EXPECT_EQ(s.game().g.ach[6], 0) << "no ach7 for a level won with slow motion";
}

}  // namespace
}  // namespace orb::test
