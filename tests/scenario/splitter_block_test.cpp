// The state block for auto splitters, read from outside: a headless game runs in a child
// process and stops at a known frame; the block read out of its memory holds what the dump
// of that frame shows, read by this process and by the reference reader tool.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/splitter_block.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

constexpr long long kHeldFrame = 650;  // level 1 by its replay is won at 620: the win fade runs

// The number or text after "key": at its first place in a dump.
std::string dumpValue(const std::string& dump, const std::string& key) {
    const std::string marker = "\"" + key + "\":";
    const auto at = dump.find(marker);
    if (at == std::string::npos) return "";
    std::size_t from = at + marker.size(), to = from;
    if (dump[from] == '"') to = dump.find('"', ++from);
    else to = dump.find_first_of(",}", from);
    return dump.substr(from, to - from);
}

// A headless speedrun in a child process: level 1 by its replay with three deaths counted,
// held at kHeldFrame until this process lets it go. Its dump of that frame comes through a pipe.
class HeldGame {
public:
    explicit HeldGame(bool allowReaders) {
        const std::string dir = freshSaveDir();
        if (allowReaders) std::ofstream(dir + "/config.cfg") << "[options]\ntimerMemoryReading=1\n";
        int toParent[2], toChild[2];
        if (::pipe(toParent) != 0 || ::pipe(toChild) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toParent[0]);
            ::close(toChild[1]);
            runChild(dir, toParent[1], toChild[0]);
        }
        ::close(toParent[1]);
        ::close(toChild[0]);
        release_ = toChild[1];
        char buffer[4096];
        for (ssize_t n; (n = ::read(toParent[0], buffer, sizeof buffer)) > 0;) dump_.append(buffer, std::size_t(n));
        ::close(toParent[0]);
    }
    ~HeldGame() {
        if (release_ >= 0) ::close(release_);
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    int pid() const { return pid_; }
    const std::string& dump() const { return dump_; }

private:
    [[noreturn]] static void runChild(const std::string& dir, int out, int held) {
        Scenario s({"--room", "level1", "--set", "gameMode=speedrun", "--set", "deaths=3", "--input",
                    std::string(ORBIVANE_DATA_DIR) + "/replays/level1.input"},
                   dir);
        if (s.ok()) {
            s.run(kHeldFrame);
            const std::string dump = s.dump();
            for (std::size_t at = 0; at < dump.size();) {
                const ssize_t n = ::write(out, dump.data() + at, dump.size() - at);
                if (n <= 0) break;
                at += std::size_t(n);
            }
        }
        ::close(out);
        char c;
        while (::read(held, &c, 1) > 0) {
        }
        _exit(0);
    }
    pid_t pid_ = -1;
    int release_ = -1;
    std::string dump_;
};

void expectDumpFields(const SplitterLayout& b, const std::string& dump) {
    const SplitterFields& f = b.fields;
    EXPECT_EQ(std::to_string(f.frame), dumpValue(dump, "frame"));
    EXPECT_EQ(std::to_string(f.roomIndex), dumpValue(dump, "room_index"));
    EXPECT_EQ(dumpValue(dump, "gameMode"), "speedrun");
    EXPECT_EQ(f.gameMode, 3);
    EXPECT_EQ(std::to_string(f.runFrames), dumpValue(dump, "timeCounter"));
    EXPECT_EQ(std::to_string(f.deaths), dumpValue(dump, "deaths"));
    EXPECT_EQ(f.flags & splitterFlag::runStarted, dumpValue(dump, "timer") != "0" ? splitterFlag::runStarted : 0);
    EXPECT_EQ(f.flags & splitterFlag::levelWon, dump.find("\"kind\":\"win\"") != std::string::npos ? splitterFlag::levelWon : 0);
    EXPECT_EQ(f.flags & splitterFlag::paused, dumpValue(dump, "pause") != "0" ? splitterFlag::paused : 0);
    EXPECT_EQ(f.flags & splitterFlag::runFinished, 0);
    EXPECT_EQ(f.updating, 0);
}

TEST(SplitterBlock, ReadFromTheRunningGameHoldsWhatItsDumpShows) {
    HeldGame game(false);
    ASSERT_GT(game.pid(), 0);
    ASSERT_FALSE(game.dump().empty()) << "the child game did not run";
    ASSERT_EQ(dumpValue(game.dump(), "frame"), std::to_string(kHeldFrame));
    ReadError error{};
    auto found = findSplitterBlock(game.pid(), error);
    if (!found && error == ReadError::notPermitted)
        GTEST_SKIP() << "this kernel does not let a process read its own child's memory: "
                     << readErrorText(error, game.pid());
    ASSERT_TRUE(found) << readErrorText(error, game.pid());
    EXPECT_EQ(found->address % alignof(SplitterLayout), 0u);
    EXPECT_EQ(found->block.version, kSplitterLayoutVersion);
    expectDumpFields(found->block, game.dump());
    EXPECT_EQ(found->block.fields.flags, splitterFlag::runStarted | splitterFlag::levelWon) << "the fade of a won level";
}

TEST(SplitterBlock, TheReaderToolReadsAGameThatAllowsIt) {
    HeldGame game(true);  // timerMemoryReading=1: any process of this user may read it
    ASSERT_GT(game.pid(), 0);
    ASSERT_FALSE(game.dump().empty()) << "the child game did not run";
    const std::string cmd = std::string(ORBIVANE_SPLITTER_READER) + " " + std::to_string(game.pid()) + " 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    const int status = ::pclose(pipe);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "the kernel forbids it: " << out;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    const std::string& d = game.dump();
    const std::string expected = "frame=" + dumpValue(d, "frame") + " room_index=" + dumpValue(d, "room_index") +
                                 " game_mode=speedrun solo_mode=practice run_frames=" + dumpValue(d, "timeCounter") +
                                 " deaths=3 run_started=1 level_won=1 run_finished=0 paused=0\n";
    EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace orb::test
