// The executable's contract: flags, exit status, nothing written on bad input, and
// byte-identical output for the same input.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/png_file.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

namespace fs = std::filesystem;

// What a finished run leaves to check: its exit status, or -1 if it did not exit normally, and the
// whole of its error output.
struct Result {
    int status;
    std::string err;
};

// `env`: variables for the run, as "NAME=VALUE " before the command.
Result runExe(const std::string& args, const std::string& dir, const std::string& env = "") {
    const std::string errFile = dir + "/stderr.txt";
    std::string cmd = env + std::string(ORBIVANE_EXE) + " " + args + " 2>" + errFile + " >/dev/null";
    int raw = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    fs::remove(errFile);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ss.str()};
}

// Reads in binary so that pictures compare byte for byte. A file that cannot be opened comes back
// as an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(Harness, SameInputGivesByteIdenticalDumps) {
    std::string dir = freshSaveDir();
    std::string common = " --headless --frames 200 --room testRoom --input " + fixture("scripts/flight.input");
    // Both runs get a save directory of their own, so the second does not start from what the
    // first saved. Apart from the paths their arguments are the same.
    for (const char* n : {"a", "b"}) {
        fs::create_directories(dir + "/" + n);
        Result r = runExe(common + " --save-dir " + dir + "/" + n + " --dump " + dir + "/" + n + ".json --trace " + dir +
                              "/" + n + ".trace --screenshot " + dir + "/" + n + ".png",
                          dir);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    EXPECT_EQ(slurp(dir + "/a.json"), slurp(dir + "/b.json"));
    EXPECT_EQ(slurp(dir + "/a.trace"), slurp(dir + "/b.trace"));
    EXPECT_EQ(slurp(dir + "/a.png"), slurp(dir + "/b.png"));
    // Two empty dumps would also be equal, so this shows that there is content and that the run
    // reached the room it was asked for.
    EXPECT_NE(slurp(dir + "/a.json").find("\"room\":\"testRoom\""), std::string::npos);
    // One trace line per frame.
    std::string trace = slurp(dir + "/a.trace");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 200);
}

// The shot is the picture a player would have seen on that frame, also when the picture
// depends on earlier frames: the pause shows the level it froze behind its menu.
TEST(Harness, ScreenshotShowsThePausedLevelBehindTheMenu) {
    std::string dir = freshSaveDir();
    const std::string script = dir + "/pause.input";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the executable reads it. Escape goes down in frame 45, so the pause is long
    // established by frame 120.
    std::ofstream(script) << "20 down Space\n40 up Space\n45 down Escape\n46 up Escape\n";
    const std::string args = "--room level1 --set gameMode=unlimited --input " + script;
    Result r = runExe("--headless --frames 120 " + args + " --save-dir " + dir + "/a --screenshot " + dir + "/shot.png",
                      dir);
    ASSERT_EQ(r.status, 0) << r.err;
    auto shot = readPng(dir + "/shot.png");
    ASSERT_TRUE(shot);

    // The same run again inside the test process, with a separate save directory, gives the
    // reference picture.
    Scenario s({"--room", "level1", "--set", "gameMode=unlimited", "--input", script}, dir + "/b");
    ASSERT_TRUE(s.ok());
    // Drawing is switched on before the first frame, not just for the last, because the paused
    // picture contains a level frame drawn much earlier.
    s.game().canvas.setRasterize(true);
    s.run(120);
    // Without a pause the two pictures could still match, and the test would pass without touching
    // the case it is for.
    ASSERT_NE(s.dump().find("\"pauseBG\":1"), std::string::npos) << "the script should leave the level paused";
    EXPECT_TRUE(shot->pixels == s.game().canvas.pixels()) << "the shot differs from the frame as drawn";
}

TEST(Harness, BadArgumentsExitWithStatus2AndWriteNothing) {
    std::string dir = freshSaveDir();
    const std::string fifo = dir + "/pipe";
    // The pipe has no writer, so a plain open for reading would wait for one. Its creation is
    // asserted because a missing path would be refused for a different reason.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Added to each case below, so that a run which wrongly went ahead would have a save
    // directory, a dump and a screenshot to write, and the checks would find them.
    const std::string out = " --save-dir " + dir + "/save --dump " + dir + "/d.json --screenshot " + dir + "/s.png";
    const std::string cases[] = {
        "--headless",                                    // no --frames
        "--headless --frames -3",
        "--headless --frames ten",
        "--headless --frames 5 --bogus",
        "--headless --frames 5 --room noSuchRoom",
        "--headless --frames 5 --input /no/such/file",
        "--headless --frames 5 --input " + fixture("scripts/bad_key.input"),
        "--headless --frames 5 --room-file /no/such/room",
        "--headless --frames 5 --room-file " + fixture("bad/unknown_kind.room"),
        "--headless --frames 5 --set noSuchField=1",
        "--headless --frames 5 --set deaths=abc",
        "--headless --frames 5 --set gameMode=xyz",
        "--headless --frames 5 --set soloMode=arcade",
        "--headless --frames 5 --store maybe",
        "--headless --frames 5 --record " + dir + "/r.input",
        "--frames 5",
        "--frames 5 --hash",                             // --hash is for headless runs
        "--verify " + dir + "/x.replay --headless --frames 5",  // a replay says how it runs
        // Named pipes would block a plain open for ever; they are refused at once.
        "--headless --frames 5 --input " + fifo,
        "--headless --frames 5 --room-file " + fifo,
        // Output paths are checked before the game starts, so no saved data is written.
        "--headless --frames 5 --trace " + dir + "/missing/t.trace",
        "--headless --frames 5 --trace " + dir,
        // Bytes of an argument quoted in the message cannot break its line.
        "--headless --frames 5 --room \"$(printf 'no\\nsuch\\033[2Jroom')\"",
    };
    for (const std::string& c : cases) {
        Result r = runExe(c + out, dir);
        EXPECT_EQ(r.status, 2) << c;
        // One newline means the message is exactly one line. The last case puts a newline and an
        // escape byte into a room name; copied raw into the message, the first would raise this
        // count and the second would be found by the next check.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c << ": " << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << c;
        EXPECT_FALSE(fs::exists(dir + "/d.json")) << c;
        EXPECT_FALSE(fs::exists(dir + "/s.png")) << c;
        EXPECT_FALSE(fs::exists(dir + "/save/config.cfg")) << c << " wrote saved data";
    }
}

TEST(Harness, UnwritableDumpOrScreenshotFailsBeforeAnythingIsWritten) {
    std::string dir = freshSaveDir();
    // A directory takes the name taken.json: the path exists and its parent is fine, yet it cannot
    // be opened as an output file.
    fs::create_directories(dir + "/taken.json");
    const std::string cases[] = {
        "--dump " + dir + "/missing/d.json",
        "--dump " + dir + "/taken.json",
        "--screenshot " + dir + "/missing/s.png",
        "--dump " + dir + "/d.json --screenshot " + dir + "/taken.json",
    };
    // The last case pairs a good dump path with a bad screenshot path. For d.json to be absent
    // afterwards, both paths have to be checked before either output is written.
    for (const std::string& c : cases) {
        Result r = runExe("--headless --frames 5 --save-dir " + dir + "/save " + c, dir);
        EXPECT_EQ(r.status, 2) << c;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c << ": " << r.err;
        // Stricter than looking for a file inside it: the save directory itself must not have been
        // created.
        EXPECT_FALSE(fs::exists(dir + "/save")) << c << " wrote saved data";
        EXPECT_FALSE(fs::exists(dir + "/d.json")) << c;
    }
}

// An output is written by putting a new file in place of the old one: over a pipe, a device
// or a link to one, that would turn it into a plain file, so the run refuses before it starts.
TEST(Harness, OutputsNeverReplaceAPipeOrWhatALinkPointsAt) {
    std::string dir = freshSaveDir();
    const std::string pipe = dir + "/pipe", link = dir + "/link";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink(pipe, link);
    for (const std::string& target : {pipe, link}) {
        for (const char* flag : {"--dump", "--screenshot", "--trace"}) {
            const std::string c = std::string(flag) + " " + target;
            Result r = runExe("--headless --frames 5 --save-dir " + dir + "/save " + c, dir);
            EXPECT_EQ(r.status, 2) << c;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c << ": " << r.err;
            EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << c << ": " << r.err;
            EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe))) << c;
            EXPECT_TRUE(fs::is_symlink(link)) << c;
            EXPECT_FALSE(fs::exists(dir + "/save")) << c << " wrote saved data";
        }
    }
}

// A settings file of gigabytes is not read, nor written again at the launch's ship write:
// the game plays with its defaults and says so once.
TEST(Harness, OversizedSettingsPlayWithDefaultsAndStayAsTheyAre) {
    std::string dir = freshSaveDir();
    fs::create_directories(dir + "/save");
    const std::string config = dir + "/save/config.cfg";
    {
        std::ofstream out(config, std::ios::binary);
        out << "[options]\nmusVolume=0.1\n" << std::string(5 << 20, ';') << "\n";
    }
    const auto size = fs::file_size(config);
    Result r = runExe("--headless --frames 5 --save-dir " + dir + "/save --dump " + dir + "/d.json", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("config.cfg is larger than"), std::string::npos) << r.err;
    EXPECT_EQ(fs::file_size(config), size);
    EXPECT_NE(slurp(dir + "/d.json").find("\"musVolume\":0.8"), std::string::npos);
}

// A data folder named by hand that does not hold the game's rooms stops the game with one
// line instead of starting it with empty levels.
TEST(Harness, DataFolderWithoutItsRoomsIsRefused) {
    std::string dir = freshSaveDir();
    fs::create_directories(dir + "/empty/rooms");
    fs::create_directories(dir + "/broken");
    fs::copy(std::string(ORBIVANE_SOURCE_DIR) + "/data/rooms", dir + "/broken/rooms");
    fs::remove(dir + "/broken/rooms/level3.room");
    fs::create_directories(dir + "/broken/rooms/level3.room");
    const struct {
        std::string data;
        const char* says;
    } kCases[] = {
        {dir + "/nothing", "no room files in"},
        {dir + "/empty", "is missing"},
        {dir + "/broken", "cannot read room file"},
    };
    for (const auto& c : kCases) {
        Result r = runExe("--headless --frames 5 --save-dir " + dir + "/save", dir, "ORBIVANE_DATA=" + c.data + " ");
        EXPECT_EQ(r.status, 2) << c.data;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.data << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.data << ": " << r.err;
        EXPECT_NE(r.err.find("ORBIVANE_DATA"), std::string::npos) << c.data << ": " << r.err;
        EXPECT_FALSE(fs::exists(dir + "/save")) << c.data << " wrote saved data";
    }
}

TEST(Harness, RoomFileErrorsNameFileAndLine) {
    std::string dir = freshSaveDir();
    Result r = runExe("--headless --frames 1 --room-file " + fixture("bad/unknown_kind.room"), dir);
    // The closing colon pins the line number to 4, so 40 or 41 would not match.
    EXPECT_NE(r.err.find("unknown_kind.room:4:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("noSuchKind"), std::string::npos) << r.err;
}

TEST(Harness, HelpVersionAndStoreNone) {
    std::string dir = freshSaveDir();
    EXPECT_EQ(runExe("--help", dir).status, 0);
    EXPECT_EQ(runExe("--version", dir).status, 0);
    Result r = runExe("--headless --frames 3 --store none --save-dir " + dir + " --dump " + dir + "/d.json", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // With --store none the dump lists no stored entries, even though a save directory is given as
    // well.
    EXPECT_NE(slurp(dir + "/d.json").find("\"store\":[]"), std::string::npos);
}

TEST(Harness, SetAppliesAfterStartupAndRoomAfterTheFirstFrame) {
    Scenario s({"--set", "deaths=7", "--set", "gameMode=solo", "--room", "testRoom"});
    EXPECT_EQ(s.game().g.deaths, 7);
    EXPECT_EQ(s.game().g.gameMode, GameMode::solo);
    // No frame has run yet: the settings are already in place, but the startup room is still
    // current although --room names another. The switch shows only after the first frame.
    EXPECT_EQ(s.room(), "room_startup");
    s.run(1);
    EXPECT_EQ(s.room(), "testRoom");
    EXPECT_EQ(s.game().rt.room(), 21);
}

}  // namespace
}  // namespace orb::test
