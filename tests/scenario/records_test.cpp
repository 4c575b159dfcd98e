// Per-level records in runs.runs: kept per level, replaced only by a strictly lower value.
#include <fstream>

#include "game/core/rooms.hpp"
#include "game/speedrun/replay_file.hpp"
#include "game/modes/run_records.hpp"
#include "platform/ini_file.hpp"
#include "platform/save_folder.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

// Counts over the whole life of the scenario, so a test compares the number before and after a
// step.
int commits(Scenario& s) {
    int n = 0;
    for (const ServiceCall& c : *s.game().console().calls()) n += c.call == "commitSaveData";
    return n;
}

// Parsed from the disk again at each call, so it shows what was really written. A missing file
// reads as an empty document, and lookups then give their default.
IniDocument progress(const std::string& dir) { return IniDocument::parse(SaveFolder(dir).rawContent("runs.runs").value_or("")); }

TEST(RunRecords, OnlyStrictlyLowerValuesReplaceTheRecord) {
    std::string dir = freshSaveDir();
    Scenario s({}, dir);
    GameGlobals& g = s.game().g;
    g.lastLevelPlayed = level4;
    // Each attempt in turn: its time and deaths, then the records kept.
    struct Case { double time, deaths, keptTime, keptDeaths; };
    // The two records move apart: 4999 with 4 deaths lowers the time but keeps 3 deaths, then 6000
    // with 0 deaths keeps 4999 and lowers the deaths. The last case beats 4000 with 1 but leaves
    // the deaths at 0.
    const Case cases[] = {{5000, 3, 5000, 3}, {5000, 3, 5000, 3}, {4999, 4, 4999, 3},
                          {6000, 0, 4999, 0}, {4000, 0, 4000, 0}, {1, 1, 1, 0}};
    for (const Case& c : cases) {
        g.timeCounter = c.time;
        g.deaths = c.deaths;
        const int before = commits(s);
        saveRunTime(s.game());
        saveRunDeaths(s.game());
        EXPECT_EQ(commits(s), before + 2) << "a commit after every close, also when nothing was lower";
        IniDocument doc = progress(dir);
        // The default of -1 tells an absent key from a stored 0, which is a real deaths record.
        EXPECT_EQ(doc.readReal("level4", "runTime", -1), c.keptTime) << c.time;
        EXPECT_EQ(doc.readReal("level4", "runDeaths", -1), c.keptDeaths) << c.deaths;
    }
    EXPECT_EQ(progress(dir).readReal("level5", "runTime", -1), -1) << "other levels untouched";
}

TEST(RunRecords, EqualTimeLeavesTheFileAsItWas) {
    std::string dir = freshSaveDir();
    Scenario s({}, dir);
    GameGlobals& g = s.game().g;
    g.lastLevelPlayed = secretLevel2;
    g.timeCounter = 1234;
    saveRunTime(s.game());
    // The raw text is compared, so even the same values in another layout would show.
    const auto before = SaveFolder(dir).rawContent("runs.runs");
    ASSERT_TRUE(before);
    saveRunTime(s.game());
    EXPECT_EQ(SaveFolder(dir).rawContent("runs.runs"), before);
    EXPECT_NE(before->find("[secretLevel2]"), std::string::npos);
}

// Outside a logged attempt (one past the log's bounds) a best time has no proof: the older
// replay, which proves a slower time, goes before the new time is written.
TEST(RunRecords, ABestTimeWithoutItsProofRemovesTheOlderProof) {
    std::string dir = freshSaveDir();
    std::ofstream(dir + "/best_level4.replay") << "the proof of an older best\n";
    Scenario s({}, dir);
    GameGlobals& g = s.game().g;
    g.lastLevelPlayed = level4;
    g.timeCounter = 5000;
    EXPECT_TRUE(saveRunTime(s.game()));
    EXPECT_FALSE(SaveFolder(dir).exists("best_level4.replay"));
    std::ofstream(dir + "/best_level4.replay") << "kept\n";
    EXPECT_FALSE(saveRunTime(s.game())) << "an equal time";
    EXPECT_TRUE(SaveFolder(dir).exists("best_level4.replay")) << "an equal time keeps the proof";
    EXPECT_EQ(progress(dir).readReal("level4", "runTime", -1), 5000);
}

TEST(RunRecords, NoRoomNoRecord) {
    std::string dir = freshSaveDir();
    Scenario s({}, dir);
    // A negative index, a fraction and a number far beyond the rooms name no room; neither save
    // may create the file.
    for (double bad : {-1.0, 2.5, 1e9}) {
        s.game().g.lastLevelPlayed = bad;
        saveRunTime(s.game());
        saveRunDeaths(s.game());
    }
    EXPECT_FALSE(SaveFolder(dir).exists("runs.runs"));
}

TEST(RunRecords, AllSixteenReadBackWithTheirDefaults) {
    std::string dir = freshSaveDir();
    Scenario s({}, dir);
    auto none = readLevelRecords(s.game());
    for (const LevelRecord& r : none) {
        EXPECT_EQ(r.runTime, kNoRecord);
        EXPECT_EQ(r.runDeaths, kNoRecord);
    }
    GameGlobals& g = s.game().g;
    for (int n = 0; n < kRecordLevels; ++n) {
        g.lastLevelPlayed = recordLevelRoom(n);
        // Times and deaths differ from level to level, so a record kept under the wrong room would
        // read back wrong.
        g.timeCounter = 100 + n;
        g.deaths = n;
        saveRunTime(s.game());
        saveRunDeaths(s.game());
    }
    auto all = readLevelRecords(s.game());
    for (int n = 0; n < kRecordLevels; ++n) {
        EXPECT_EQ(all[std::size_t(n)].runTime, 100 + n);
        EXPECT_EQ(all[std::size_t(n)].runDeaths, n);
    }
    // The ends of both stretches: slots 0 to 10 are the levels, 11 to 15 the secret levels.
    EXPECT_EQ(recordLevelRoom(0), level1);
    EXPECT_EQ(recordLevelRoom(10), level11);
    EXPECT_EQ(recordLevelRoom(11), secretLevel1);
    EXPECT_EQ(recordLevelRoom(15), secretLevel5);
}

// The best full speedrun's time is the one in its kept replay's header; runs.runs keeps no
// section for it. A run beats it only when strictly faster; with no readable speedrun replay
// kept there is nothing to beat, and the new run's proof is kept.
TEST(Records, ASpeedrunBeatsTheTimeInTheKeptReplaysHeader) {
    auto replay = [](GameMode mode, double time) {
        ReplayFile r;
        r.build = "0.1.0", r.room = "level1", r.mode = mode, r.solo = SoloMode::practice;
        r.frames = 10, r.time = time, r.hashes = {{10, 1}};
        return replayFileText(r);
    };
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {replay(GameMode::speedrun, 5001), true},
        {replay(GameMode::speedrun, 5000), false},
        {replay(GameMode::speedrun, 4000), false},
        {replay(GameMode::arcade, 4000), true},
        {"not a replay", true},
    };
    for (const auto& [kept, beats] : cases) {
        const std::string dir = freshSaveDir();
        if (!kept.empty()) std::ofstream(dir + "/" + kSpeedrunReplayName) << kept;
        Scenario s({"--room", "room_mainMenu"}, dir);
        s.run(1);
        s.game().g.timeCounter = 5000;
        EXPECT_EQ(saveSpeedrunTime(s.game()), beats) << kept;
        EXPECT_EQ(SaveFolder(dir).rawContent("runs.runs").value_or("").find("[speedrun]"), std::string::npos);
    }
}

}  // namespace
}  // namespace orb::test
