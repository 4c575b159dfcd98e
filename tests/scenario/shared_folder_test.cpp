// Several copies of the game saving into one folder at the same moment: each waits for the
// others' writes, so every record, achievement and option that any of them saved is kept.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "game/achievements/unlock.hpp"
#include "game/core/settings.hpp"
#include "game/modes/run_records.hpp"
#include "platform/ini_file.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

constexpr int kCopies = kRecordLevels;  // one level of its own each
constexpr int kRounds = 12;
constexpr double kFirstTime = 10000;

// One copy's saves: better and better records of its own level and the achievement of its
// number, each a read of runs.runs changed and written back.
[[noreturn]] void saveOwnLevel(Game& game, int copy, int startPipe) {
    char go;
    if (read(startPipe, &go, 1) != 1) _exit(3);
    GameGlobals& g = game.g;
    g.lastLevelPlayed = recordLevelRoom(copy);
    for (int round = 0; round < kRounds; ++round) {
        g.timeCounter = kFirstTime - round;
        g.deaths = kRounds - round;
        if (!saveRunTime(game) || !saveRunDeaths(game)) _exit(4);
        unlockAchievement(game, ach::Id(copy % kAchievementCount + 1));
    }
    _exit(0);
}

TEST(SharedSaveFolder, CopiesSavingAtOnceLoseNothing) {
    const std::string dir = freshSaveDir();
    Scenario s({}, dir);
    ASSERT_TRUE(s.ok());
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> copies;
    for (int c = 0; c < kCopies; ++c) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(start[1]);
            saveOwnLevel(s.game(), c, start[0]);
        }
        copies.push_back(pid);
    }
    close(start[0]);
    // All start at once.
    const std::string go(kCopies, 'g');
    ASSERT_EQ(write(start[1], go.data(), go.size()), ssize_t(go.size()));
    close(start[1]);
    for (pid_t pid : copies) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy failed to save";
    }
    const IniDocument runs = IniDocument::parse(SaveFolder(dir).rawContent("runs.runs").value_or(""));
    for (int c = 0; c < kCopies; ++c) {
        const std::string level = s.game().rt.roomName(recordLevelRoom(c));
        EXPECT_EQ(runs.readReal(level, "runTime", -1), kFirstTime - (kRounds - 1)) << level;
        EXPECT_EQ(runs.readReal(level, "runDeaths", -1), 1) << level;
        EXPECT_EQ(runs.readReal("ach", "ach" + std::to_string(c % kAchievementCount + 1), 0), 1) << c;
    }
}

// A second copy that starts while the first one holds the folder waits for it, and then reads
// what the first one wrote.
TEST(SharedSaveFolder, AnOpenFileKeepsTheOtherCopyWaiting) {
    const std::string dir = freshSaveDir();
    SaveFolder first(dir);
    first.open("runs.runs");
    first.write("level1", "runTime", 500);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        SaveFolder second(dir);
        second.open("runs.runs");  // waits for the first copy's close
        const bool sawIt = second.read("level1", "runTime", 0) == 500;
        second.write("level2", "runTime", 600);
        _exit(sawIt && second.close() ? 0 : 1);
    }
    usleep(100000);
    ASSERT_TRUE(first.close());
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second copy read before the first one wrote";
    const IniDocument runs = IniDocument::parse(SaveFolder(dir).rawContent("runs.runs").value_or(""));
    EXPECT_EQ(runs.readReal("level1", "runTime", -1), 500);
    EXPECT_EQ(runs.readReal("level2", "runTime", -1), 600);
}

// A file opened before its folder existed was read without the lock: if another copy saved it
// in the meantime, it is not written over that save (a failed save, as on a full disk).
TEST(SharedSaveFolder, AFileReadBeforeItsFolderExistedKeepsTheOtherCopysSave) {
    const std::string dir = freshSaveDir() + "/not_yet";
    SaveFolder late(dir);
    late.open("runs.runs");
    late.write("level1", "runTime", 700);
    SaveFolder other(dir);
    other.open("runs.runs");
    other.write("level2", "runTime", 800);
    ASSERT_TRUE(other.close());
    EXPECT_FALSE(late.close());
    const IniDocument runs = IniDocument::parse(SaveFolder(dir).rawContent("runs.runs").value_or(""));
    EXPECT_EQ(runs.readReal("level2", "runTime", -1), 800);
}

}  // namespace
}  // namespace orb::test
