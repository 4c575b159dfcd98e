// Replays that prove a run: a timed attempt that sets a new best keeps its replay beside the
// records, `--verify` re-plays it and checks its hashes, and an equal time keeps the old proof.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "game/speedrun/replay_file.hpp"
#include "platform/save_folder.hpp"
#include "scenario.hpp"
#include "stored_replay.hpp"

namespace orb::test {
namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The executable with `args`, its scratch files in `tmp` (TMPDIR), its output caught.
Result runExe(const std::string& args, const std::string& dir, const std::string& tmp) {
    const std::string out = dir + "/stdout.txt", err = dir + "/stderr.txt";
    const std::string cmd = "TMPDIR=" + tmp + " " + ORBIVANE_EXE + " " + args + " >" + out + " 2>" + err;
    const int raw = std::system(cmd.c_str());
    Result r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
    fs::remove(out), fs::remove(err);
    return r;
}

// Plays the fixture from launch through the menus into a timed level1 that it wins.
std::string recordedRun(const std::string& dir, const std::string& script = "replays/solo_level1.input") {
    const std::string save = dir + "/save";
    const Result r = runExe("--headless --frames 1000 --save-dir " + save + " --dump " + dir + "/end.json --input " +
                                fixture(script),
                            dir, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    return personalBestReplayPath(save, "level1");
}

// Straight through, with the pause opened and closed in the middle (its frames are on no
// clock), and after a retry from the pause: each verifies with the time the result screen showed.
TEST(VerifiedReplay, ARecordedRunVerifiesWithTheTimeItShowed) {
    struct Case {
        const char* script;
        const char* line;
    };
    const Case cases[] = {
        {"replays/solo_level1.input",
         "level1 solo solospeedrun: 680 frames, time 00:10.30, 0 deaths, verified (3 of 3 hashes match)\n"},
        {"replays/solo_level1_paused.input",
         "level1 solo solospeedrun: 701 frames, time 00:10.30, 0 deaths, verified (3 of 3 hashes match)\n"},
        // The proof of a retried attempt starts at the retry: the same frames as straight through.
        {"replays/solo_level1_retried.input",
         "level1 solo solospeedrun: 680 frames, time 00:10.30, 0 deaths, verified (3 of 3 hashes match)\n"},
    };
    for (const Case& c : cases) {
        const std::string dir = freshSaveDir() + "/" + fs::path(c.script).stem().string();
        fs::create_directories(dir);
        const std::string replay = recordedRun(dir, c.script);
        ASSERT_TRUE(fs::exists(replay)) << c.script;
        const std::string tmp = dir + "/tmp";
        fs::create_directories(tmp);
        const Result r = runExe("--verify " + replay, dir, tmp);
        EXPECT_EQ(r.status, 0) << c.script << ": " << r.out << r.err;
        EXPECT_EQ(r.out, c.line) << c.script;
        EXPECT_NE(slurp(dir + "/end.json").find("\"timeDisp\":\"00:10.30\""), std::string::npos)
            << c.script << ": the result screen showed the same time";
        EXPECT_TRUE(fs::is_empty(tmp)) << c.script << ": the re-play's scratch folder is removed";
    }
}

// One event turned the other way (at frame 362 the ship turns left instead of right): the
// checkpoint at 300 still matches, the one at 600 is the first that cannot.
TEST(VerifiedReplay, OneFlippedEventFailsAtTheFirstCheckpointAfterIt) {
    const std::string dir = freshSaveDir();
    const std::string replay = recordedRun(dir);
    std::string text = slurp(replay);
    const auto at = text.find("\n362 down Right\n");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 16, "\n362 down Left\n\n");
    const std::string flipped = dir + "/flipped.replay";
    std::ofstream(flipped) << text;
    const Result r = runExe("--verify " + flipped, dir, dir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("NOT verified: the state differs at frame 600 (1 of 3 hashes match)"), std::string::npos)
        << r.out;
}

TEST(VerifiedReplay, BadFilesExitWith2AndWriteNothing) {
    const std::string dir = freshSaveDir();
    const std::string good = slurp(recordedRun(dir));
    struct Case {
        const char* name;
        std::string text;  // empty: no such file
    };
    auto changed = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const Case cases[] = {
        {"missing.replay", ""},
        {"garbage.replay", "\x01\x02 not a replay\n"},
        {"noroom.replay", changed("room level1", "room nowhere")},
        {"badset.replay", changed("set timer=0", "set timer=zero")},
        {"badevent.replay", changed("2 up Enter", "2 up Nothing")},
        {"pipe.replay", ""},  // a named pipe in the file's place is refused, not waited on
    };
    ASSERT_EQ(::mkfifo((dir + "/pipe.replay").c_str(), 0600), 0);
    const std::string tmp = dir + "/tmp";
    fs::create_directories(tmp);
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name;
        if (!c.text.empty()) std::ofstream(path, std::ios::binary) << c.text;
        const Result r = runExe("--verify " + path, dir, tmp);
        EXPECT_EQ(r.status, 2) << c.name << ": " << r.out;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
        EXPECT_TRUE(fs::is_empty(tmp)) << c.name;
    }
}

// The header's claims are checked against the re-play, not only its hashes: a changed time or
// death count, or a run cut short before its end with its later checkpoints gone, fails, and
// the line names what differs.
TEST(VerifiedReplay, ClaimsTheRePlayDoesNotBearOutFailNamingWhatDiffers) {
    const std::string dir = freshSaveDir();
    const std::string good = slurp(recordedRun(dir));
    // The file with each line starting with a `from` replaced by its `to` ("" drops the line).
    auto edited = [&](const std::vector<std::pair<std::string, std::string>>& edits) {
        std::istringstream in(good);
        std::string out;
        for (std::string line; std::getline(in, line);) {
            for (const auto& [from, to] : edits)
                if (line.rfind(from, 0) == 0) line = to;
            if (!line.empty()) out += line + "\n";
        }
        return out;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> edits;
        std::vector<const char*> said;
    };
    const Case cases[] = {
        {"a faster time", {{"time ", "time 1"}}, {"NOT verified: time 00:10.30, the header says 00:00.01"}},
        {"fewer deaths", {{"deaths ", "deaths 3"}}, {"NOT verified: 0 deaths, the header says 3"}},
        {"cut before the win",
         {{"frames ", "frames 300"}, {"hash 600 ", ""}, {"hash 680 ", ""}},
         {"NOT verified: the level is never won; time ", "(1 of 1 hashes match)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/claims.replay";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << edited(c.edits);
        const Result r = runExe("--verify " + path, dir, dir);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        for (const char* s : c.said) EXPECT_NE(r.out.find(s), std::string::npos) << r.out;
    }
}

// Stopped by SIGTERM in the middle of a long re-play, --verify takes its scratch folder with it
// and ends by the signal, as the one who sent it expects.
TEST(VerifiedReplay, ASignalledVerifyRemovesItsScratchFolder) {
    const std::string dir = freshSaveDir();
    std::string text = slurp(recordedRun(dir));
    // Two hours of frames to re-play: far longer than the test waits.
    const std::string last = "hash 680 ", end = "hash " + std::to_string(kReplayMaxFrames) + " ";
    ASSERT_NE(text.find(last), std::string::npos);
    text.replace(text.find(last), last.size(), end);
    text.replace(text.find("frames 680"), 10, "frames " + std::to_string(kReplayMaxFrames));
    const std::string path = dir + "/long.replay", tmp = dir + "/tmp";
    std::ofstream(path) << text;
    fs::create_directories(tmp);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        std::freopen("/dev/null", "w", stdout);
        ::execl(ORBIVANE_EXE, ORBIVANE_EXE, "--verify", path.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (fs::is_empty(tmp) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(fs::is_empty(tmp)) << "the re-play made its scratch folder";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // well into the re-play
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(fs::is_empty(tmp)) << "the scratch folder was left behind";
}

// Plays level1 to its win as a timed attempt in `save`; true when it left a replay there.
bool winLevel1(const std::string& save) {
    Scenario s({"--room", "level1", "--set", "gameMode=solo", "--set", "soloMode=solospeedrun", "--input",
                std::string(ORBIVANE_DATA_DIR) + "/replays/level1.input"},
               save);
    s.run(700);
    EXPECT_EQ(s.room(), "room_soloRunResults");
    EXPECT_EQ(s.game().g.timeCounter, 618);
    return fs::exists(personalBestReplayPath(save, "level1"));
}

// The run takes 618 frames: it is a new best over no record and over 619, not over 618 or 617.
TEST(PersonalBestReplay, OnlyANewBestTimeReplacesTheStoredReplay) {
    struct Case {
        const char* stored;  // runs.runs' runTime for level1, or none
        bool replaced;
    };
    const Case cases[] = {{nullptr, true}, {"619", true}, {"618", false}, {"617", false}};
    for (const Case& c : cases) {
        const std::string save = freshSaveDir();
        const std::string path = personalBestReplayPath(save, "level1");
        if (c.stored) {
            std::ofstream(save + "/runs.runs") << "[level1]\nrunTime=" << c.stored << "\n";
            std::ofstream(path) << "the old proof\n";
        }
        winLevel1(save);
        const std::string kept = slurp(path);
        EXPECT_EQ(kept != "the old proof\n", c.replaced) << (c.stored ? c.stored : "no record");
        if (!c.replaced) continue;
        std::string error;
        auto r = parseReplayFile(kept, path, error);
        ASSERT_TRUE(r) << error;
        EXPECT_EQ(r->time, 618);
        EXPECT_EQ(r->room, "level1");
    }
}

// Untimed modes keep no proof: practice, yolo and the full-run modes other than speedrun.
TEST(PersonalBestReplay, UntimedModesKeepNone) {
    for (const char* mode : {"soloMode=practice", "soloMode=yolo"}) {
        const std::string save = freshSaveDir();
        Scenario s({"--room", "level1", "--set", "gameMode=solo", "--set", mode, "--input",
                    std::string(ORBIVANE_DATA_DIR) + "/replays/level1.input"},
                   save);
        s.run(700);
        EXPECT_FALSE(fs::exists(personalBestReplayPath(save, "level1"))) << mode;
    }
}

// A whole speedrun, level 1 to the finale by the stored replays chained, keeps its replay as
// the best full speedrun, and the replay verifies across every room change.
TEST(PersonalBestReplay, AFullSpeedrunKeepsAReplayThatVerifies) {
    const std::string save = freshSaveDir();
    Scenario s({"--room", "level1", "--set", "gameMode=speedrun"}, save);
    s.run(1);
    std::string room;
    while (s.frame() < 40000 && s.room() != "room_speedrunResults") {
        if (s.room() != room) s.script(storedReplayFrom(room = s.room(), s.frame()));
        s.run(1);
    }
    ASSERT_EQ(s.room(), "room_speedrunResults");
    const std::string path = save + "/" + kSpeedrunReplayName;
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(SaveFolder(save).rawContent("runs.runs").value_or("").find("[speedrun]"), std::string::npos)
        << "the best speedrun's time is its replay's";
    const Result r = runExe("--verify " + path, save, save);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("level1 speedrun: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("time " + s.game().g.timeDisp + ", 0 deaths, verified"), std::string::npos)
        << r.out << " (the result screen showed " << s.game().g.timeDisp << ")";
}

}  // namespace
}  // namespace orb::test
