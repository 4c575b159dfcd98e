// A timed attempt flown in the window keeps its replay, and the headless game verifies it with
// the time the window's result screen showed: the window's clock seed and the clock its pickups
// reseed from change only the looks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "x_session.hpp"

namespace orb::xtest {
namespace {

namespace fs = std::filesystem;

TEST(WindowReplay, ARunFlownInTheWindowVerifiesHeadless) {
    if (const std::string missing = missingTools(); !missing.empty())
        GTEST_SKIP() << "the windowed game checks need " << missing;
    const fs::path dir = fs::path(ORBIVANE_TEST_SCRATCH) / "window" / "WindowReplay";
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    XServer x(1920, 1080);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    // Through the menus into SOLO, SPEEDRUN, level 1, won in about 12 s of real time.
    GameProcess game(x, dir.string(), {"--input", std::string(ORBIVANE_TEST_FIXTURES) + "/replays/solo_level1.input"});
    const fs::path replay = dir / "save" / "best_level1.replay";
    ASSERT_TRUE(waitUntil([&] { return fs::exists(replay); }, 120s)) << game.stderrText();
    game.stop();
    const ToolResult r = runTool({ORBIVANE_EXE, "--verify", replay.string()});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "level1 solo solospeedrun: 680 frames, time 00:10.30, 0 deaths, verified (3 of 3 hashes match)\n");
    std::stringstream records;
    records << std::ifstream(dir / "save" / "runs.runs").rdbuf();
    EXPECT_NE(records.str().find("runTime=618"), std::string::npos) << "00:10.30 is 618 frames";
    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace orb::xtest
