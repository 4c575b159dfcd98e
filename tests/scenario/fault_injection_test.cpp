// The game against a hostile disk: a save folder it may not write to (run as an unprivileged
// user, since CI runs as root), each of its four files damaged: cut short, garbage, empty,
// and a file-size limit that lets the small records through but not a replay.
#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <grp.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/core/settings_files.hpp"
#include "game/core/rooms.hpp"
#include "game/speedrun/replay_file.hpp"
#include "game/pause/quicksave.hpp"
#include "scenario.hpp"
#include "timed_win.hpp"

namespace orb::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are for an exact comparison. A file that cannot be opened
// reads as an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the text has been handed to the
// system before a game or child process reads it.
void writeAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Runs the game headless in a child, as user and group `nobody` when asked; its exit status.
int runChild(const fs::path& saves, const fs::path& dump, bool unprivileged) {
    // The strings are built before the fork, so the child only has to pass on their pointers.
    const std::string savesText = saves.string(), dumpText = dump.string();
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    // The child leaves through _exit on each failure, which skips the exit handlers and buffered
    // output it inherited from the test process.
    if (pid == 0) {
        constexpr gid_t kNobodyGroup = 65534;
        constexpr uid_t kNobody = 65534;
        if (unprivileged) {
            // The order matters: groups are dropped first and the user last, because once the
            // process is no longer root it may not change its groups.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyGroup) != 0 || ::setuid(kNobody) != 0) ::_exit(90);
            if (::access(savesText.c_str(), W_OK) == 0) ::_exit(91);  // still allowed to write: no test
        }
        ::execl(ORBIVANE_EXE, ORBIVANE_EXE, "--headless", "--frames", "120", "--save-dir", savesText.c_str(), "--dump",
                dumpText.c_str(), static_cast<char*>(nullptr));
        ::_exit(92);
    }
    int status = 0;
    // A child ended by a signal has no exit status and gives -1, so a crash cannot pass for the
    // expected 0.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(FaultInjection, ReadOnlyFolderAsAnUnprivilegedUser) {
    // Only root can switch to another user, so the test is skipped for anyone else.
    if (::geteuid() != 0) GTEST_SKIP() << "not root: the save folder tests make the folder read-only directly";
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array, and
    // the path is taken from it only after the call.
    char pattern[] = "/tmp/orbivane-readonly-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    const std::string keys = "[keyConfig]\nkey_left=74\n";
    // A first launch writes the settings file (shown here with a folder it may write to).
    fs::create_directories(root / "writable");
    writeAll(root / "writable" / kKeysFile, keys);
    ASSERT_EQ(runChild(root / "writable", root / "dump0.json", false), 0);
    // This is the control: it shows that the same launch does create the settings file when it
    // can, so its absence from the read-only folder means something.
    ASSERT_TRUE(fs::exists(root / "writable" / kOptionsFile));
    // The same launch as `nobody` with the folder and its file read-only.
    const fs::path saves = root / "saves";
    fs::create_directories(saves);
    writeAll(saves / kKeysFile, keys);
    // mkdtemp gives access to the owner alone; without this the unprivileged child could neither
    // reach the save folder nor write its dump.
    fs::permissions(root, fs::perms::all);  // the dump goes here
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // The execute bits let the child enter the folder and open files by name, while the missing
    // write bits stop it from creating, renaming or deleting any.
    fs::permissions(saves, readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(saves / kKeysFile, readOnly);
    EXPECT_EQ(runChild(saves, root / "dump.json", true), 0)
        << "90: could not drop privileges, 91: folder writable, 92: no exec";
    EXPECT_TRUE(fs::exists(root / "dump.json")) << "the run went to its end";
    EXPECT_EQ(readAll(saves / kKeysFile), keys);
    // The keys file put there above is the one file expected.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(saves)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1) << "no new file and no temporary left in the folder";
    fs::permissions(saves, fs::perms::owner_all);
    fs::remove_all(root);
}

TEST(FaultInjection, DamagedFilesReadAsDefaultsAndTheGameGoesOn) {
    const std::pair<const char*, std::string> files[] = {
        {kOptionsFile, "[options]\nshipSprite=74\nscreenSize=5\nmusVolume=0.3\nsoundVolume=0.6\n"},
        {kKeysFile, "[keyConfig]\nkey_left=74\nkey_right=76\n"},
        {kProgressFile, "[ach]\nach3=1\nach14=1\n"},
        {kQuicksaveFile, "[save_dnt]\ngameMode=\"c29sbw==\"\nlevel=\"NA==\"\ndeaths=\"Mg==\"\ntimer=\"MQ==\"\n"
                         "time=\"MzAw\"\ntoken=\"MA==\"\ntimeDisp=\"MDowNS4wMA==\"\nslowtime=\"MA==\"\n"}};
    std::string garbage;
    // The fixed seed gives the same garbage on each run, so a failure can be repeated.
    Rng rng(3);
    for (int i = 0; i < 400; ++i) garbage += char(rng.below(256));
    // Well-formed sections follow the noise, so a reader that skips bad lines still meets broken
    // values, among them a number too large for a double.
    garbage += "\n[options]\nscreenSize=\x01\x02\nshipSprite=1e999999\n[save_dnt]\nlevel=\"////\"\n";
    // An undamaged game run for the same 200 frames supplies the room the damaged ones must also
    // reach.
    Scenario clean({});
    clean.run(200);
    for (const auto& [name, valid] : files) {
        // The cut falls at half the length wherever that lands: the 37 characters of the keys file
        // become 18 and end inside a name, at "key_le".
        const std::string damaged[] = {valid.substr(0, valid.size() / 2), garbage, ""};
        for (const std::string& content : damaged) {
            // A new folder for each case means that one damaged file is tested at a time, in 4 * 3
            // = 12 runs.
            const std::string dir = freshSaveDir();
            writeAll(fs::path(dir) / name, content);
            Scenario s({}, dir);
            ASSERT_TRUE(s.ok()) << name;
            s.run(200);
            const GameGlobals& g = s.game().g;
            EXPECT_EQ(s.game().room(), clean.game().room()) << name << " damaged: the start-up goes the same way";
            for (double v : {g.musVolume, g.soundVolume, g.screenSize, g.shipSprite, g.key_left, g.key_right})
                EXPECT_TRUE(std::isfinite(v)) << name;
            // Rejecting the damaged save is a valid outcome; the level is checked only when a run
            // is returned.
            if (auto run = readQuicksave(s.game())) {
                EXPECT_TRUE(isPausableRoom(int(run->level))) << "a damaged save never names a room that is no level";
            }
        }
    }
}

// The time of the best replay in `dir` and the level4 record beside it (-1: none).
std::pair<double, double> bestAndRecord(const std::string& dir) {
    std::string error;
    const auto best = readReplayFile(personalBestReplayPath(dir, "level4"), error);
    const auto runs = IniDocument::parse(SaveFolder(dir).rawContent(kProgressFile).value_or(""));
    return {best ? best->time : -1, runs.readReal("level4", "runTime", -1)};
}

// A new best whose replay cannot be written is not recorded either: the record on disk stays
// the one its replay proves.
TEST(FaultInjection, AFileSizeLimitThatStopsTheReplayStopsItsRecordToo) {
    const std::string dir = freshSaveDir();
    auto s = timedAttemptGame(dir);
    ASSERT_TRUE(winTimedAttempt(*s, 918));
    ASSERT_EQ(bestAndRecord(dir), std::make_pair(918.0, 918.0));
    const auto replayBytes = fs::file_size(personalBestReplayPath(dir, "level4"));
    const auto recordBytes = fs::file_size(fs::path(dir) / kProgressFile);
    ASSERT_LT(recordBytes + 64, replayBytes) << "the limit must fall between the two";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // as the game does at start: a write past the limit fails
        const rlimit limit{rlim_t(recordBytes + 64), rlim_t(recordBytes + 64)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(90);
        ::_exit(winTimedAttempt(*s, 618) ? 0 : 91);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "90: no limit set, 91: the attempt did not end";
    EXPECT_EQ(bestAndRecord(dir), std::make_pair(918.0, 918.0));
    // Without the limit the next best is kept as a pair.
    ASSERT_TRUE(winTimedAttempt(*s, 700));
    EXPECT_EQ(bestAndRecord(dir), std::make_pair(700.0, 700.0));
}

}  // namespace
}  // namespace orb::test
