// Leaderboards: uploads after timed single-level wins and speedruns, and the board pages.
#include "game/achievements/leaderboards.hpp"
#include "game/core/rooms.hpp"
#include "game/achievements/leaderboard_pages.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

// Flattens the recorded store calls into lines such as "uploadScore board=5 score=2699": the call,
// then its text arguments, then its numbers. Comparing the whole vector therefore checks order and
// count too.
std::vector<std::string> calls(Scenario& s) {
    std::vector<std::string> out;
    const auto* list = s.game().store().calls();
    // A null list reads as no calls, so a test expecting nothing still has an empty vector to
    // compare with.
    if (!list) return out;
    for (const ServiceCall& c : *list) {
        // A win can also unlock achievements, and those calls would break the exact comparison.
        if (c.call == "setAchievement") continue;
        std::string line = c.call;
        for (const auto& [k, v] : c.textArgs) line += " " + k + "=" + v;
        // Through int, since to_string on a double would print 2699.000000.
        for (const auto& [k, v] : c.numberArgs) line += " " + k + "=" + std::to_string(int(v));
        out.push_back(line);
    }
    return out;
}

// Wins the fixture's level at once in the given mode, with a run time of 2699 frames.
Scenario winIn(const std::string& fixtureName, const std::string& mode, const std::string& soloMode) {
    // Needs both "once_" and ".room" in the name: in won_at_once_level4.room they start at 7 and
    // 18, so the 6 characters from 12 give level4.
    const std::string room = fixtureName.substr(fixtureName.find("once_") + 5, fixtureName.find(".room") - fixtureName.find("once_") - 5);
    Scenario s({"--room-file", fixture("level/" + fixtureName), "--room", room, "--set", "gameMode=" + mode, "--set",
                "soloMode=" + soloMode});
    keepAsShipped(s);
    s.run(2);
    // Set once the level is running and before the frames in which the win makes its uploads.
    s.game().g.timeCounter = 2699;
    s.run(61);
    return s;
}

// The board is found or created before the score goes to it, and the score is the raw frame count.
TEST(Leaderboard, ATimedSingleLevelWinUploadsToTheLevelsBoard) {
    struct Case { const char* file; const char* board; };
    for (Case c : {Case{"won_at_once_level4.room", "5"}, Case{"won_at_once_secretLevel2.room", "15"}}) {
        Scenario s = winIn(c.file, "solo", "solospeedrun");
        EXPECT_EQ(calls(s), (std::vector<std::string>{
                                std::string("findOrCreateLeaderboard name=") + c.board + " sort=1 display=1",
                                std::string("uploadScore board=") + c.board + " score=2699"}))
            << c.file;
    }
}

// The speedrun case keeps solospeedrun as its sub-mode, so the sub-mode alone must not cause an
// upload.
TEST(Leaderboard, OtherModesUploadNothing) {
    struct Case { const char* mode; const char* solo; };
    for (Case c : {Case{"solo", "practice"}, Case{"solo", "yolo"}, Case{"speedrun", "solospeedrun"}, Case{"unlimited", "practice"}}) {
        Scenario s = winIn("won_at_once_level4.room", c.mode, c.solo);
        EXPECT_TRUE(calls(s).empty()) << c.mode << " " << c.solo;
    }
}

// Calls the upload directly, without playing a run. Platform 1 and a running store are both
// needed: the other cases each lack one of them.
TEST(Leaderboard, ASpeedrunUploadsOnlyOnTheSteamBuildWithTheStoreRunning) {
    struct Case { double platform; bool store; bool uploads; };
    for (Case c : {Case{1, true, true}, Case{2, true, false}, Case{0, true, false}, Case{1, false, false}}) {
        std::vector<std::string> args = {"--room", "room_mainMenu"};
        if (!c.store) args.insert(args.end(), {"--store", "none"});
        Scenario s(args);
        s.run(1);
        s.game().g.platform = c.platform;
        s.game().g.timeCounter = 36000;
        uploadSpeedrunTime(s.game());
        const std::vector<std::string> expected = {"findOrCreateLeaderboard name=speedrunMode sort=1 display=1",
                                                   "uploadScore board=speedrunMode score=36000"};
        EXPECT_EQ(calls(s), c.uploads ? expected : std::vector<std::string>{}) << c.platform << " " << c.store;
    }
}

// The three openings add to one list, so the single expected line shows that the finale and the
// menu open nothing.
TEST(Leaderboard, LeaderboardOpenShowsThePageOfTheLastLevelWonOnly) {
    Scenario s({"--room", "room_mainMenu"});
    s.run(1);
    s.game().g.lastLevelPlayed = level1;
    leaderboardOpen(s.game());
    s.game().g.lastLevelPlayed = levelFinale;
    leaderboardOpen(s.game());
    s.game().g.lastLevelPlayed = room_mainMenu;
    leaderboardOpen(s.game());
    EXPECT_EQ(calls(s), std::vector<std::string>{"openOverlay url=" + *levelLeaderboardPage(level1)});
}

}  // namespace
}  // namespace orb::test
