// The game saving in a loop in a child process, killed with SIGKILL at random moments: every
// file stays readable and holds either its old or its new values, and a best time and its
// replay stay one pair.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <random>

#include "game/achievements/unlock.hpp"
#include "game/core/settings.hpp"
#include "game/core/rooms.hpp"
#include "game/speedrun/replay_file.hpp"
#include "game/modes/run_records.hpp"
#include "platform/ini_file.hpp"
#include "scenario.hpp"
#include "timed_win.hpp"

namespace orb::test {
namespace {

// Forks the test process sixty times; each child rewrites records, one option and achievement
// flags until it is killed after at most 6 ms, then the parent parses both files. The parent's
// game never saves inside the loop, so each child starts from the same memory, while the files
// carry over from kill to kill. That is why every round compares with the values read in the round
// before.
constexpr double kSeedRecord = 1e8;
// Has to exceed the loop's 49999 steps so that the ranges don't overlap: child 1 ends at 99850001
// at the lowest and child 2 starts at 99799999.
constexpr double kRunStride = 1e5;  // each child writes records below the last child's

// Runs until killed: records, an option and unlocks, over and over.
[[noreturn]] void saveForever(Game& game, int child) {
    GameGlobals& g = game.g;
    g.lastLevelPlayed = level6;
    for (long i = 1; i < 50000; ++i) {
        // Both records get the same value and the time is saved first, so a kill between the two
        // saves leaves runDeaths at an older, higher number than runTime.
        g.timeCounter = g.deaths = kSeedRecord - kRunStride * child - double(i);
        saveRunTime(game);
        saveRunDeaths(game);
        writeOption(game, Option::musVolume, double(i % 20) * 0.05);
        unlockAchievement(game, ach::Id(int(i % kAchievementCount) + 1));
    }
    // Ends the child without running the exit handlers it inherited from the test program. A child
    // that gets this far was not killed by a signal, and the parent's WIFSIGNALED check fails.
    _exit(0);
}

std::optional<IniDocument> readable(const std::string& dir, const std::string& name) {
    auto text = SaveFolder(dir).rawContent(name);
    if (!text) return std::nullopt;
    return IniDocument::parse(*text);
}

TEST(SaveUnderKill, EveryFileHoldsOldOrNewValues) {
    std::string dir = freshSaveDir();
    Scenario s({}, dir);
    ASSERT_TRUE(s.ok());
    // Written after the session has launched, so the launch neither reads these values nor adds to
    // them; the config.cfg it left is replaced whole.
    std::ofstream(dir + "/runs.runs") << "[ach]\nach1=1\n[level6]\nrunTime=" << kSeedRecord << "\nrunDeaths=" << kSeedRecord
                                      << "\n[level9]\nrunTime=77\n";
    std::ofstream(dir + "/config.cfg") << "[options]\nmusVolume=0.5\nshipSprite=80\n";
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> waitMicros(0, 6000);
    double lastTime = kSeedRecord, lastDeaths = kSeedRecord;
    constexpr int kKills = 60;
    for (int k = 0; k < kKills; ++k) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) saveForever(s.game(), k + 1);
        // The wait can be 0, so a child may die before its first save; the checks below therefore
        // accept values equal to the last ones.
        usleep(useconds_t(waitMicros(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so no writer is left when the files are read.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child was still saving when killed";

        auto runs = readable(dir, "runs.runs");
        ASSERT_TRUE(runs) << "runs.runs readable after kill " << k;
        EXPECT_EQ(runs->readReal("ach", "ach1", -1), 1);
        EXPECT_EQ(runs->readReal("level9", "runTime", -1), 77) << "a section nobody writes survives";
        const double t = runs->readReal("level6", "runTime", -1), d = runs->readReal("level6", "runDeaths", -1);
        EXPECT_TRUE(t == std::floor(t) && t > 0 && t <= lastTime) << "kill " << k << ": runTime " << t;
        // Deaths may lag behind the time but never lead it, hence d >= t; a missing key reads as
        // -1 and fails.
        EXPECT_TRUE(d == std::floor(d) && d >= t && d <= lastDeaths) << "kill " << k << ": runDeaths " << d;
        lastTime = t, lastDeaths = d;
        for (int n = 2; n <= 14; ++n) {
            double flag = runs->readReal("ach", "ach" + std::to_string(n), 0);
            EXPECT_TRUE(flag == 0 || flag == 1) << "ach" << n;
        }

        auto config = readable(dir, "config.cfg");
        ASSERT_TRUE(config) << "config.cfg readable after kill " << k;
        const double vol = config->readReal("options", "musVolume", -1);
        // Volumes are written as i % 20 steps of 0.05, from 0 to 0.95, and the seed 0.5 is step
        // 10. The tolerance absorbs rounding in the division.
        EXPECT_TRUE(vol >= 0 && vol <= 1 && std::abs(vol / 0.05 - std::round(vol / 0.05)) < 1e-9) << vol;
        EXPECT_EQ(config->readReal("options", "shipSprite", -1), 80);
    }
    // Without this, a run in which every child died before saving would pass on the seed values
    // alone.
    EXPECT_LT(lastTime, kSeedRecord) << "the children got to save at all";
}

// Runs until killed: timed attempts, each a new best time.
[[noreturn]] void setBestsForever(Scenario& s, int child) {
    for (int i = 1; i < 5000; ++i)
        if (!winTimedAttempt(s, kSeedRecord - kRunStride * child - double(i))) _exit(1);
    _exit(0);
}

// The level4 best replay's time and its record (-1: none).
std::pair<double, double> bestAndRecord(const std::string& dir) {
    std::string error;
    const auto best = readReplayFile(personalBestReplayPath(dir, "level4"), error);
    const auto runs = readable(dir, "runs.runs");
    return {best ? best->time : -1, runs ? runs->readReal("level4", "runTime", -1) : -1};
}

TEST(SaveUnderKill, ABestTimeAndItsReplayStayOnePair) {
    const std::string dir = freshSaveDir();
    auto s = timedAttemptGame(dir);
    std::mt19937 rng(20270105);
    std::uniform_int_distribution<int> waitMicros(0, 30000);
    constexpr int kKills = 40;
    int paired = 0;
    for (int k = 0; k < kKills; ++k) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) setBestsForever(*s, k + 1);
        usleep(useconds_t(waitMicros(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child was still playing when killed";
        const auto [best, record] = bestAndRecord(dir);
        // Stopped between the two writes, the replay is already the new best: never a record
        // that its replay does not reach. A replay with no record yet (the very first best,
        // killed before its record was written) proves a time nobody claims, which is fine.
        if (record >= 0) {
            EXPECT_TRUE(best >= 0 && best <= record) << "kill " << k << ": replay " << best << ", record " << record;
        }
        // The next launch takes the record from the faster replay.
        Scenario launch({}, dir);
        ASSERT_TRUE(launch.ok());
        const auto settled = bestAndRecord(dir);
        EXPECT_EQ(settled.first, settled.second) << "kill " << k;
        paired += settled.first >= 0;
    }
    EXPECT_GT(paired, 0) << "the children got to keep a best at all";
}

}  // namespace
}  // namespace orb::test
