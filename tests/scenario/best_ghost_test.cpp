// The personal-best ghost: a timed single-level attempt with a stored best plays that best in
// a hidden second game and draws its ship. The ghost flies exactly the stored run, lined up by
// the run clock, and the live run is the same to the byte with the ghost shown, hidden or absent.
#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/settings.hpp"
#include "game/core/state_hash.hpp"
#include "game/speedrun/replay_file.hpp"
#include "platform/ini_file.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

constexpr const char* kLevel = "level1";
constexpr long long kLongestRun = 760;  // level1's replay wins at 620, 665 when flown 45 frames late; the result screen follows

std::vector<std::string> timedAttempt() {
    return {"--room", kLevel, "--set", "gameMode=solo", "--set", "soloMode=solospeedrun"};
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// level1's winning replay with every event `by` frames later.
std::string level1Route(long long by = 0) {
    std::istringstream in(readText(std::string(ORBIVANE_DATA_DIR) + "/replays/level1.input"));
    std::string line, out;
    while (std::getline(in, line)) {
        long long frame = 0;
        std::istringstream words(line);
        if (!line.empty() && line[0] != '#' && (words >> frame)) line = std::to_string(frame + by) + line.substr(line.find(' '));
        out += line + "\n";
    }
    return out;
}

// An empty folder of the running test's own, apart from its saved-data folder.
std::string freshDir(const std::string& suffix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = scratchDir() / (std::string(info->test_suite_name()) + "_" + info->name() + "_" + suffix);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

struct Pose {
    double x = 0, y = 0, angle = 0, clock = 0;
};

struct Flown {
    std::vector<std::optional<Pose>> path;  // where its ship is after each frame (index = frame)
    ReplayFile replay;                      // the run as its personal-best replay keeps it
};

// A timed attempt flown by `script` in a game of its own.
Flown fly(const std::string& script) {
    Scenario s(timedAttempt(), freshDir("fly"));
    s.script(script);
    Flown out;
    out.path.emplace_back();
    for (long long f = 1; f <= kLongestRun; ++f) {
        s.run(1);
        Entity* ship = s.first("player");
        if (!ship) ship = s.first("player_fade");
        if (ship && s.room() == kLevel) out.path.push_back(Pose{ship->x, ship->y, ship->angle, s.game().g.timeCounter});
        else out.path.emplace_back();
        if (f % kReplayCheckpointFrames == 0 || f == kLongestRun) out.replay.hashes.push_back({f, stateHash(s.game())});
    }
    out.replay.build = "test";
    out.replay.room = kLevel;
    out.replay.frames = kLongestRun;
    out.replay.time = s.game().g.timeCounter;
    out.replay.deaths = s.game().g.deaths;
    out.replay.events = script;
    return out;
}

// Keeps `replay` as the personal best of level1 in the saved-data folder `dir`.
// A best as the game keeps it: its replay, and its time as the level's record.
void storeBest(const std::string& dir, const ReplayFile& replay) {
    std::ofstream(personalBestReplayPath(dir, kLevel)) << replayFileText(replay);
    std::ofstream(dir + "/runs.runs") << "[" << kLevel << "]\nrunTime=" << replay.time << "\n";
}

double field(Entity& e, const char* name) {
    struct Find : FieldVisitor {
        const char* want;
        double found = -1;
        void real(const char* n, double& v) override {
            if (std::string(n) == want) found = v;
        }
        void text(const char*, std::string&) override {}
    } find;
    find.want = name;
    e.fields->visit(find);
    return find.found;
}

// The dump without the ghost's own entity (its fields are not part of the run).
std::string withoutGhost(std::string dump) {
    const auto at = dump.find("\"kind\":\"bestGhost\"");
    if (at == std::string::npos) return dump;
    const auto begin = dump.rfind('{', at);
    const auto end = dump.find("}}", at) + 2;
    const bool commaBefore = begin > 0 && dump[begin - 1] == ',';
    return dump.erase(commaBefore ? begin - 1 : begin, end - (commaBefore ? begin - 1 : begin));
}

// The ghost replays the stored run frame for frame, whichever run thrusts first: each frame it
// stands where the stored run's ship stood after the same frame of that run, and from the
// first thrust of both its run clock is the live one.
TEST(BestGhost, FliesTheStoredRunFrameForFrameLinedUpByTheRunClock) {
    struct Case { const char* name; long long bestLate; std::string live; };
    const Case cases[] = {{"both thrust at once", 0, level1Route()},
                          {"the player starts later: the ghost waits at the start", 0, level1Route(45)},
                          {"the best started later: the ghost catches up", 45, level1Route()},
                          {"the player crashes and waits: the ghost flies on", 0, "2 down Space\n2 down Left\n40 up Left\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Flown flown = fly(level1Route(c.bestLate));
        const auto& best = flown.path;
        const std::string dir = freshSaveDir();
        storeBest(dir, flown.replay);
        Scenario s(timedAttempt(), dir);
        s.script(c.live);
        int compared = 0, clocked = 0;
        for (long long f = 1; f <= kLongestRun && s.room() != "room_soloRunResults"; ++f) {
            s.run(1);
            Entity* ghost = s.first("bestGhost");
            if (!ghost || field(*ghost, "visible") != 1) continue;
            const auto k = std::size_t(field(*ghost, "ghostFrames"));
            ASSERT_LT(k, best.size());
            ASSERT_TRUE(best[k]) << "frame " << f << ": shown where the stored run had no ship";
            EXPECT_EQ(ghost->x, best[k]->x) << "frame " << f;
            EXPECT_EQ(ghost->y, best[k]->y) << "frame " << f;
            EXPECT_EQ(ghost->angle, best[k]->angle) << "frame " << f;
            ++compared;
            const double live = s.game().g.timeCounter;
            if (live > 0 && s.first("player") && best[k]->clock < 600) {
                EXPECT_EQ(field(*ghost, "ghostClock"), live) << "frame " << f;
                ++clocked;
            }
        }
        EXPECT_GT(compared, 600);
        EXPECT_GT(clocked, 500);
    }
}

// As a runner meets it: a timed attempt that sets a best keeps its replay, and the next attempt
// races that replay, its ghost where the first attempt's ship was after each frame of it.
TEST(BestGhost, TheNextAttemptRacesTheReplayANewBestKept) {
    const std::string dir = freshSaveDir();
    std::vector<std::optional<Pose>> first(1);
    {
        Scenario s(timedAttempt(), dir);
        s.script(level1Route());
        for (long long f = 1; f <= kLongestRun; ++f) {
            s.run(1);
            Entity* ship = s.first("player");
            if (!ship) ship = s.first("player_fade");
            if (ship && s.room() == kLevel) first.push_back(Pose{ship->x, ship->y, ship->angle, 0});
            else first.emplace_back();
        }
    }
    ASSERT_TRUE(std::filesystem::exists(personalBestReplayPath(dir, kLevel))) << "the new best kept its replay";
    Scenario s(timedAttempt(), dir);
    s.script(level1Route(45));
    int compared = 0;
    for (long long f = 1; f <= kLongestRun; ++f) {
        s.run(1);
        if (s.room() != kLevel) break;
        Entity* ghost = s.first("bestGhost");
        ASSERT_TRUE(ghost);
        ASSERT_EQ(field(*ghost, "hasBest"), 1);
        ASSERT_EQ(field(*ghost, "diverged"), 0) << "frame " << f;
        if (field(*ghost, "visible") != 1) continue;
        const auto k = std::size_t(field(*ghost, "ghostFrames"));
        ASSERT_LT(k, first.size());
        ASSERT_TRUE(first[k]) << "frame " << f;
        EXPECT_EQ(ghost->x, first[k]->x) << "frame " << f;
        EXPECT_EQ(ghost->y, first[k]->y) << "frame " << f;
        ++compared;
    }
    EXPECT_GT(compared, 600);
}

// Shown, hidden by the option, switched with G during play, or with no best at all: every frame
// of the live run dumps the same (the ghost's own entity aside), and so do the records it keeps.
// The player starts late, so the stored run wins first and goes through its level end unseen.
TEST(BestGhost, LiveRunIsByteIdenticalWithTheGhostShownHiddenOrAbsent) {
    struct Case { const char* name; bool best; double option; const char* keys; };
    const Case cases[] = {{"a best, shown", true, 1, ""},
                          {"a best, hidden in config.cfg", true, 0, ""},
                          {"a best, G pressed in flight", true, 1, "100 down G\n101 up G\n300 down G\n301 up G\n400 down G\n"},
                          {"G without a best", false, 1, "100 down G\n101 up G\n"}};
    const std::string live = level1Route(45);
    const ReplayFile best = fly(level1Route()).replay;
    std::vector<std::string> reference;
    std::string referenceRecords;
    {
        const std::string dir = freshSaveDir();
        Scenario s(timedAttempt(), dir);
        s.script(live);
        for (long long f = 1; f <= kLongestRun; ++f) s.run(1), reference.push_back(withoutGhost(s.dump()));
        referenceRecords = readText(dir + "/runs.runs");
    }
    ASSERT_NE(reference.back().find("room_soloRunResults"), std::string::npos) << "the attempt ends on its result screen";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = freshSaveDir();
        if (c.best) storeBest(dir, best);
        std::ofstream(dir + "/config.cfg") << "[options]\nghost=" << c.option << "\n";
        Scenario s(timedAttempt(), dir);
        s.script(live + c.keys);
        bool sawGhost = false;
        for (long long f = 1; f <= kLongestRun; ++f) {
            s.run(1);
            if (Entity* g = s.first("bestGhost"); g && field(*g, "hasBest") == 1) sawGhost = true;
            ASSERT_EQ(withoutGhost(s.dump()), reference[std::size_t(f - 1)]) << "frame " << f;
        }
        EXPECT_EQ(sawGhost, c.best);
        // What the live run wrote is all there is: the hidden run's level end wrote nothing.
        // (The slower live run leaves a stored best's time as it was.)
        const IniDocument records = IniDocument::parse(readText(dir + "/runs.runs"));
        const IniDocument expected = IniDocument::parse(referenceRecords);
        for (const char* ach : {"ach6", "ach7", "ach9"}) EXPECT_EQ(records.readReal("ach", ach, -1), expected.readReal("ach", ach, -1));
        EXPECT_EQ(records.readReal(kLevel, "runDeaths", -1), expected.readReal(kLevel, "runDeaths", -1));
        EXPECT_EQ(records.readReal(kLevel, "runTime", -1), c.best ? best.time : expected.readReal(kLevel, "runTime", -1));
        EXPECT_EQ(records.serialize().size(), expected.serialize().size()) << "nothing more";
    }
}

// G hides the ghost (nothing of it is drawn) and shows it again; the choice is kept in
// config.cfg for the next attempt. A G bound to steering does not switch it.
TEST(BestGhost, GKeyHidesTheGhostAndTheNextAttemptKeepsTheChoice) {
    // The player turns away from the stored route at once, so the two ships part.
    const std::string live = "2 down Space\n2 down Left\n40 up Left\n";
    constexpr long long kApart = 30;  // 166 px apart, both in view
    auto frameAt = [&](const std::string& dir, const std::string& keys) {
        Scenario s(timedAttempt(), dir);
        s.script(live + keys);
        s.run(kApart - 1);
        s.game().canvas.setRasterize(true);
        s.run(1);
        Entity* ghost = s.first("bestGhost");
        EXPECT_TRUE(ghost);
        const double shown = ghost ? field(*ghost, "shown") : -1;
        return std::pair{s.game().canvas.pixels(), shown};
    };
    const std::string withBest = freshSaveDir();
    storeBest(withBest, fly(level1Route()).replay);
    const auto [noBestPixels, noBestShown_] = frameAt(freshDir("no_best"), "");
    const auto [shownPixels, shown] = frameAt(withBest, "");
    EXPECT_EQ(shown, 1);
    EXPECT_NE(shownPixels, noBestPixels) << "the ghost is drawn";
    const auto [hiddenPixels, hidden] = frameAt(withBest, "10 down G\n11 up G\n");
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(hiddenPixels, noBestPixels) << "a hidden ghost draws nothing";
    EXPECT_EQ(IniDocument::parse(readText(withBest + "/config.cfg")).readReal("options", "ghost", -1), 0);
    const auto [againPixels, stillHidden] = frameAt(withBest, "");
    EXPECT_EQ(stillHidden, 0) << "the next attempt reads the choice";
    const auto [backPixels, back] = frameAt(withBest, "10 down G\n11 up G\n");
    EXPECT_EQ(back, 1);
    EXPECT_EQ(backPixels, shownPixels);
    // Bound to turning in keyConfig.cfg, G steers and leaves the ghost as it is.
    std::ofstream(withBest + "/keyConfig.cfg") << "[keyConfig]\nkey_left=71\n";
    EXPECT_EQ(frameAt(withBest, "10 down G\n11 up G\n").second, 1);
}

// Only a timed single-level attempt of the best's own level races a ghost; a best that cannot be
// read, or that is not a timed attempt of this level, gives no ghost.
TEST(BestGhost, NoGhostOutsideATimedAttemptOfTheBestsLevel) {
    const ReplayFile good = fly(level1Route()).replay;
    ReplayFile otherRoom = good, practice = good;
    otherRoom.room = "level2";
    practice.solo = SoloMode::practice;
    struct Case { const char* name; const char* mode; std::string file; int entities; };
    const Case cases[] = {{"practice", "soloMode=practice", replayFileText(good), 0},
                          {"a full run", "gameMode=arcade", replayFileText(good), 0},
                          {"a best of another level", "soloMode=solospeedrun", replayFileText(otherRoom), 1},
                          {"a best of a practice attempt", "soloMode=solospeedrun", replayFileText(practice), 1},
                          {"not a replay", "soloMode=solospeedrun", "2 down Space\n", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = freshSaveDir();
        std::ofstream(personalBestReplayPath(dir, kLevel)) << c.file;
        Scenario s({"--room", kLevel, "--set", "gameMode=solo", "--set", c.mode}, dir);
        s.script(level1Route());
        s.run(100);
        ASSERT_EQ(s.count("bestGhost"), c.entities);
        if (c.entities) {
            EXPECT_EQ(field(*s.first("bestGhost"), "hasBest"), 0);
        }
    }
}

// A best kept by a game that played otherwise (its state hash at a checkpoint is not the one
// the hidden run reaches) is no longer that run: the ghost shows until that checkpoint, then
// is dropped, and the live run goes on.
TEST(BestGhost, AStoredRunThatPlaysOtherwiseIsDroppedAtTheCheckpointThatShowsIt) {
    ReplayFile best = fly(level1Route()).replay;
    best.hashes[1].hash ^= 1;  // the checkpoint after frame 600
    const std::string dir = freshSaveDir();
    storeBest(dir, best);
    Scenario s(timedAttempt(), dir);
    s.script(level1Route());
    s.run(599);
    Entity* ghost = s.first("bestGhost");
    ASSERT_TRUE(ghost);
    EXPECT_EQ(field(*ghost, "visible"), 1);
    s.run(1);
    EXPECT_EQ(field(*ghost, "diverged"), 1);
    EXPECT_EQ(field(*ghost, "visible"), 0);
    s.run(60);
    EXPECT_EQ(field(*ghost, "visible"), 0);
    EXPECT_TRUE(s.first("player") || s.first("player_fade")) << "the live run goes on";
}

// A stored run that never thrusts keeps the ghost waiting for a clock that never starts: it
// is played to its last frame and no further, and each live frame pays for a bounded stretch
// of it on the way.
TEST(BestGhost, AStoredRunIsPlayedNoFurtherThanItsFramesAndABoundedStretchAFrame) {
    constexpr double kMostFramesPerLiveFrame = 200;  // a few seconds of the stored run
    for (const long long frames : {2LL, 3000LL}) {
        SCOPED_TRACE(frames);
        ReplayFile best;
        best.build = "test";
        best.room = kLevel;
        best.frames = frames;
        {
            Scenario still(timedAttempt(), freshDir("still"));
            still.run(frames);
            best.hashes.push_back({frames, stateHash(still.game())});
        }
        const std::string dir = freshSaveDir();
        storeBest(dir, best);
        Scenario s(timedAttempt(), dir);
        s.script(level1Route());
        double before = 0;
        for (int f = 1; f <= 100; ++f) {
            s.run(1);
            Entity* ghost = s.first("bestGhost");
            ASSERT_TRUE(ghost);
            const double played = field(*ghost, "ghostFrames");
            EXPECT_LE(played, double(frames)) << "frame " << f;
            EXPECT_LE(played - before, kMostFramesPerLiveFrame) << "frame " << f;
            before = played;
        }
        EXPECT_EQ(field(*s.first("bestGhost"), "diverged"), 0);
        EXPECT_EQ(field(*s.first("bestGhost"), "visible"), 0);
    }
}

}  // namespace
}  // namespace orb::test
