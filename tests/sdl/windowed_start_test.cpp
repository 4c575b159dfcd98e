// Starting the windowed game on a machine without a display or without a sound device.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace orb {
namespace {

namespace fs = std::filesystem;

struct WindowedRun {
    int status;
    std::string err;
};

// `prefix` sets the environment; the game gets a fresh save folder.
WindowedRun runWindowed(const std::string& prefix, const std::string& name) {
    const fs::path dir = fs::path(ORBIVANE_TEST_SCRATCH) / ("windowed-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string errFile = (dir / "stderr.txt").string();
    const std::string cmd = prefix + " " + ORBIVANE_EXE + " --save-dir " + (dir / "save").string() + " 2>" +
                            errFile + " >/dev/null";
    const int raw = std::system(cmd.c_str());
    std::stringstream err;
    err << std::ifstream(errFile).rdbuf();
    fs::remove_all(dir);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err.str()};
}

TEST(WindowedStart, NoDisplaySaysSoInOneLineAndStops) {
    const WindowedRun r = runWindowed("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60", "nodisplay");
    EXPECT_EQ(r.status, 2) << "124 means it hung";
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
}

// SDL turns SIGINT into a quit request, so the game ends normally.
TEST(WindowedStart, NoSoundDevicePlaysSilentlyAfterOneLine) {
    const WindowedRun r = runWindowed("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=none timeout --preserve-status -s INT 2", "nosound");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "orbivane: no sound device found; playing without sound\n");
}

}  // namespace
}  // namespace orb
