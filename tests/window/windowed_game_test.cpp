// The windowed game on a virtual X screen, played as a player would: keys typed, the mouse
// clicked, and what the window shows compared with the headless game's own picture of the
// same moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>

#include "platform/png_file.hpp"
#include "x_session.hpp"

namespace orb::xtest {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 384, kH = 216;
// A picture "shows" a reference when nearly all pixels agree: the pickups keep turning in
// the window while the reference froze them at one frame.
constexpr double kSameScreen = 0.02;
// The camera follows a ship that took off: most of the picture moves.
constexpr double kMovedScreen = 0.30;
// A menu shows when nearly all white pixels of its text are white in the window too.
constexpr double kMenuText = 0.95;
constexpr const char* kKeyHold = "0.15";  // seconds, about nine frames

// True when the picture at (left, top) is made of scale x scale squares of one colour each, as
// whole-number nearest scaling makes it (any smoothing or a fractional scale mixes colours).
bool wholeSquares(const ImageFrame& shot, int left, int top, int scale) {
    if (shot.width < left + kW * scale || shot.height < top + kH * scale) return false;
    for (int y = 0; y < kH * scale; ++y)
        for (int x = 0; x < kW * scale; ++x)
            if (shot.at(left + x, top + y) != shot.at(left + x / scale * scale, top + y / scale * scale)) return false;
    return true;
}

// Waits until the window is at `scale` and centred on a screenW x screenH screen.
bool centredAt(const XServer& x, const std::string& w, int screenW, int screenH, int scale) {
    return waitUntil([&] {
        const auto g = x.geometry(w);
        return g && g->width == scale * kW && g->height == scale * kH && g->x == (screenW - scale * kW) / 2 &&
               g->y == (screenH - scale * kH) / 2;
    });
}

class WindowedGame : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = missingTools(); !missing.empty())
            GTEST_SKIP() << "the windowed game checks need " << missing
                         << " (Debian: xvfb xdotool x11-utils imagemagick, as tools/deps.sh installs)";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(ORBIVANE_TEST_SCRATCH) / "window" / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "save");
        fs::create_directories(dir / "ref");
    }
    void TearDown() override {
        if (!HasFailure() && !dir.empty()) fs::remove_all(dir);
    }

    // The headless game's last frame after `frames` frames with the given input script.
    ImageFrame reference(std::vector<std::string> args, long frames, const std::string& script = "") {
        const std::string shot = (dir / "ref" / "shot.png").string();
        args.insert(args.end(), {"--headless", "--frames", std::to_string(frames), "--screenshot", shot, "--save-dir",
                                 (dir / "ref" / "save").string()});
        if (!script.empty()) {
            std::ofstream(dir / "ref" / "script.input") << script;
            args.insert(args.end(), {"--input", (dir / "ref" / "script.input").string()});
        }
        args.insert(args.begin(), ORBIVANE_EXE);
        const ToolResult r = runTool(args);
        EXPECT_EQ(r.status, 0) << "headless reference failed";
        return readPng(shot).value_or(ImageFrame{});
    }

    // Polls pictures of the window, shrunk by `scale` from `at`, until `holds` is true of
    // `measure` of one; `last` keeps the last measure for the message, `step`.png beside the
    // test's other files the last picture.
    bool pictureUntil(const XServer& x, const std::string& window, const std::string& step, int scale,
                      const std::function<double(const ImageFrame&)>& measure, const std::function<bool(double)>& holds,
                      double& last, Geometry at = {}) {
        return waitUntil([&] {
            const auto shot = x.capture(window, (dir / (step + ".png")).string());
            if (!shot) return false;
            last = measure(shrink(*shot, at.x, at.y, scale, kW, kH));
            return holds(last);
        });
    }
    // Until the window shows `ref` (nearly all pixels agree).
    bool shows(const XServer& x, const std::string& window, const std::string& step, const ImageFrame& ref,
               int scale, double& share, Geometry at = {}) {
        return pictureUntil(
            x, window, step, scale, [&](const ImageFrame& p) { return differingShare(p, ref); },
            [](double s) { return s < kSameScreen; }, share, at);
    }

    // Types keys one by one, each held and let go over several frames: the game reads keys
    // once a frame, so two presses of one key within a frame would count as one.
    static void typeKeys(const XServer& x, const std::vector<std::string>& keys) {
        for (const std::string& k : keys) {
            x.tool({"xdotool", "keydown", k, "sleep", kKeyHold, "keyup", k, "sleep", kKeyHold});
        }
    }

    std::string savedConfig() const {
        std::stringstream s;
        s << std::ifstream(dir / "save" / "config.cfg").rdbuf();
        return s.str();
    }

    fs::path dir;
};

TEST_F(WindowedGame, TheShipTakesOffAndThePauseMenuComesAndGoes) {
    XServer x(1920, 1080);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const ImageFrame idle = reference({"--room", "level1"}, 60);
    // The menu's text is compared, not its backdrop: the headless game draws only its last
    // frames, where the window has faded the frozen level in for many.
    const ImageFrame paused = reference({"--room", "level1"}, 60, "30 down Escape\n31 up Escape\n");
    ASSERT_LT(sharedWhite(paused, idle), kMenuText / 2) << "the waiting ship must not pass for the pause menu";

    GameProcess game(x, dir.string(), {"--room", "level1"});
    const std::string w = game.waitForWindow(ORBIVANE_APP_ID);
    ASSERT_FALSE(w.empty()) << "no window: " << game.stderrText();
    const auto g = x.geometry(w);
    ASSERT_TRUE(g);
    // The first start opens at 4X, centred on the screen.
    EXPECT_EQ(g->width, 4 * kW);
    EXPECT_EQ(g->height, 4 * kH);
    EXPECT_EQ(g->x, (1920 - 4 * kW) / 2);
    EXPECT_EQ(g->y, (1080 - 4 * kH) / 2);
    x.tool({"xdotool", "windowfocus", w});

    double share = 1;
    EXPECT_TRUE(shows(x, w, "waiting", idle, 4, share)) << "the waiting ship differs from its headless picture by " << share;
    x.tool({"xdotool", "key", "Escape"});
    EXPECT_TRUE(pictureUntil(
        x, w, "paused", 4, [&](const ImageFrame& p) { return sharedWhite(paused, p); },
        [](double s) { return s > kMenuText; }, share))
        << "no pause menu: the window shows " << share << " of its text";
    x.tool({"xdotool", "key", "Escape"});
    EXPECT_TRUE(shows(x, w, "resumed", idle, 4, share)) << "the pause menu stayed; the window differs by " << share;

    x.tool({"xdotool", "keydown", "space"});
    EXPECT_TRUE(pictureUntil(
        x, w, "flying", 4, [&](const ImageFrame& p) { return differingShare(p, idle); },
        [](double s) { return s > kMovedScreen; }, share))
        << "the ship did not take off: the window differs by " << share;
    x.tool({"xdotool", "keyup", "space"});
    EXPECT_EQ(game.stop(), 0) << game.stderrText();
}

TEST_F(WindowedGame, TheOptionsChangeTheWindowSizeAtOnce) {
    XServer x(1920, 1080);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const ImageFrame options = reference({"--room", "room_options"}, 60);
    GameProcess game(x, dir.string(), {"--room", "room_options"});
    const std::string w = game.waitForWindow(ORBIVANE_APP_ID);
    ASSERT_FALSE(w.empty()) << "no window: " << game.stderrText();
    x.tool({"xdotool", "windowfocus", w});
    auto sizedAt = [&](int scale) { return centredAt(x, w, 1920, 1080, scale); };
    ASSERT_TRUE(sizedAt(4));
    double share = 0;
    ASSERT_TRUE(pictureUntil(
        x, w, "options", 4, [&](const ImageFrame& p) { return sharedWhite(options, p); },
        [](double v) { return v > kMenuText; }, share))
        << "no options screen: the window shows " << share << " of its text";
    // Down to "Window Size", one step up (the whole screen), then two down.
    typeKeys(x, {"Down", "Down", "Down", "Down", "Down", "Down", "Right"});
    EXPECT_TRUE(sizedAt(5)) << "5X is the whole 1920x1080 screen";
    typeKeys(x, {"Left", "Left"});
    EXPECT_TRUE(sizedAt(3));
    EXPECT_TRUE(waitUntil([&] { return savedConfig().find("screenSize=3") != std::string::npos; })) << savedConfig();
    // Full screen on and off again: back at the chosen size, centred.
    typeKeys(x, {"Down", "Right"});
    EXPECT_TRUE(waitUntil([&] {
        const auto g = x.geometry(w);
        return g && g->x == 0 && g->y == 0 && g->width == 1920 && g->height == 1080;
    })) << "full screen";
    typeKeys(x, {"Left"});
    EXPECT_TRUE(sizedAt(3)) << "full screen off";
    EXPECT_EQ(game.stop(), 0) << game.stderrText();
}

// On a 1366x768 screen the window opens at 3X, the largest whole scale that fits, and the
// options' window size row walks 3X, 2X, 1X and back, never past 3X; at every step its label
// is the one the headless game shows for that size, and the window is at that size, centred.
TEST_F(WindowedGame, TheWindowSizeRowAlwaysNamesTheWindowsScale) {
    constexpr int kScreenW = 1366, kScreenH = 768;
    XServer x(kScreenW, kScreenH);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    // Where the row's value stands on the canvas: the seventh row, second column.
    constexpr int kValueLeft = 235, kValueTop = 127, kValueW = 30, kValueH = 10;
    const std::string toRow = "3 down Down\n4 up Down\n5 down Down\n6 up Down\n7 down Down\n8 up Down\n"
                              "9 down Down\n10 up Down\n11 down Down\n12 up Down\n13 down Down\n14 up Down\n";
    std::map<int, ImageFrame> labels;
    for (int scale = 1; scale <= 3; ++scale) {
        fs::create_directories(dir / "ref" / "save");
        std::ofstream(dir / "ref" / "save" / "config.cfg") << "[options]\nscreenSize=" << scale << "\n";
        labels[scale] = shrink(reference({"--room", "room_options"}, 40, toRow), kValueLeft, kValueTop, 1, kValueW, kValueH);
    }
    ASSERT_LT(std::min(sharedWhite(labels[2], labels[3]), sharedWhite(labels[3], labels[2])), 0.95)
        << "the labels must tell 2X from 3X";

    GameProcess game(x, dir.string(), {"--room", "room_options"});
    const std::string w = game.waitForWindow(ORBIVANE_APP_ID);
    ASSERT_FALSE(w.empty()) << "no window: " << game.stderrText();
    x.tool({"xdotool", "windowfocus", w});
    auto sizedAt = [&](int scale) { return centredAt(x, w, kScreenW, kScreenH, scale); };
    auto labelled = [&](int scale, const std::string& step) {
        double share = 0;
        const bool same = pictureUntil(
            x, w, step, scale,
            [&](const ImageFrame& p) {
                const ImageFrame cut = shrink(p, kValueLeft, kValueTop, 1, kValueW, kValueH);
                return std::min(sharedWhite(labels[scale], cut), sharedWhite(cut, labels[scale]));
            },
            [](double v) { return v > 0.95; }, share);
        return same;
    };
    ASSERT_TRUE(sizedAt(3)) << "3X is the largest that fits";
    typeKeys(x, {"Down", "Down", "Down", "Down", "Down", "Down"});
    EXPECT_TRUE(labelled(3, "at3")) << "the row shows the window's 3X, not the stored 4X";
    struct Step { const char* key; int scale; };
    const Step steps[] = {{"Right", 3}, {"Left", 2}, {"Left", 1}, {"Left", 1}, {"Right", 2}, {"Right", 3}, {"Right", 3}};
    int n = 0;
    for (const Step& st : steps) {
        typeKeys(x, {st.key});
        const std::string name = "step" + std::to_string(++n);
        EXPECT_TRUE(sizedAt(st.scale)) << name << " " << st.key;
        EXPECT_TRUE(labelled(st.scale, name)) << name << " " << st.key << ": the label is not " << st.scale << "X";
    }
    EXPECT_TRUE(waitUntil([&] { return savedConfig().find("screenSize=3") != std::string::npos; })) << savedConfig();
    EXPECT_EQ(game.stop(), 0) << game.stderrText();
}

struct Screen {
    int width, height;
    int windowScale;      // the first start's 4X, or less where it does not fit
    int fullScale;        // the largest whole scale of the full screen
};

void PrintTo(const Screen& s, std::ostream* out) { *out << s.width << "x" << s.height; }

// The window at a whole scale, centred; the full screen at the largest whole scale, centred
// on black where the screen is not a whole multiple of the canvas; the class the launcher
// entry names in both.
class WindowedScreens : public WindowedGame, public ::testing::WithParamInterface<Screen> {};

TEST_P(WindowedScreens, TheWindowAndTheFullScreenShowTheGameWholeAndCentred) {
    const Screen s = GetParam();
    XServer x(s.width, s.height);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const ImageFrame idle = reference({"--room", "level1"}, 60);
    double share = 1;
    {
        GameProcess game(x, dir.string(), {"--room", "level1"});
        const std::string w = game.waitForWindow(ORBIVANE_APP_ID);
        ASSERT_FALSE(w.empty()) << "no window: " << game.stderrText();
        EXPECT_NE(x.wmClass(w).find(std::string("\"") + ORBIVANE_APP_ID + "\""), std::string::npos) << x.wmClass(w);
        const auto g = x.geometry(w);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->width, s.windowScale * kW);
        EXPECT_EQ(g->height, s.windowScale * kH);
        EXPECT_EQ(g->x, (s.width - g->width) / 2);
        EXPECT_EQ(g->y, (s.height - g->height) / 2);
        EXPECT_TRUE(shows(x, w, "window", idle, s.windowScale, share)) << "the window differs by " << share;
        const auto windowShot = x.capture(w, (dir / "window_squares.png").string());
        ASSERT_TRUE(windowShot);
        EXPECT_TRUE(wholeSquares(*windowShot, 0, 0, s.windowScale));
        EXPECT_EQ(game.stop(), 0) << game.stderrText();
    }
    std::ofstream(dir / "save" / "config.cfg", std::ios::app) << "[options]\nfullscreen=1\n";
    GameProcess game(x, dir.string(), {"--room", "level1"});
    const std::string w = game.waitForWindow(ORBIVANE_APP_ID);
    ASSERT_FALSE(w.empty()) << "no window: " << game.stderrText();
    EXPECT_NE(x.wmClass(w).find(std::string("\"") + ORBIVANE_APP_ID + "\""), std::string::npos) << x.wmClass(w);
    EXPECT_TRUE(waitUntil([&] {
        const auto g = x.geometry(w);
        return g && g->x == 0 && g->y == 0 && g->width == s.width && g->height == s.height;
    })) << "the full screen does not cover the screen";
    const Geometry at{(s.width - s.fullScale * kW) / 2, (s.height - s.fullScale * kH) / 2, 0, 0};
    EXPECT_TRUE(shows(x, "root", "fullscreen", idle, s.fullScale, share, at)) << "the screen differs by " << share;
    const auto shot = x.capture("root", (dir / "fullscreen.png").string());
    ASSERT_TRUE(shot);
    EXPECT_TRUE(wholeSquares(*shot, at.x, at.y, s.fullScale));
    EXPECT_TRUE(allBlack(*shot, 0, 0, at.x, s.height)) << "left border";
    EXPECT_TRUE(allBlack(*shot, s.width - at.x, 0, at.x, s.height)) << "right border";
    EXPECT_TRUE(allBlack(*shot, 0, 0, s.width, at.y)) << "top border";
    EXPECT_TRUE(allBlack(*shot, 0, s.height - at.y, s.width, at.y)) << "bottom border";
    EXPECT_EQ(game.stop(), 0) << game.stderrText();
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowedScreens,
                         ::testing::Values(Screen{1366, 768, 3, 3}, Screen{1920, 1080, 4, 5},
                                           Screen{2560, 1440, 4, 6}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// A click on the letterboxed full screen lands where it is drawn: the on-screen pause key
// (top middle of the canvas) opens the pause menu. Without the border taken off, the same
// click would land 36 canvas pixels too far right and 20 too low, off the key.
TEST_F(WindowedGame, AClickOnTheLetterboxedFullScreenPressesTheKeyUnderIt) {
    XServer x(1366, 768);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const ImageFrame paused = reference({"--room", "level1"}, 60, "30 down Escape\n31 up Escape\n");
    const ImageFrame idle = reference({"--room", "level1"}, 60);
    std::ofstream(dir / "save" / "config.cfg") << "[options]\nfullscreen=1\n";
    GameProcess game(x, dir.string(), {"--room", "level1"});
    const std::string w = game.waitForWindow(ORBIVANE_APP_ID);
    ASSERT_FALSE(w.empty()) << "no window: " << game.stderrText();
    ASSERT_TRUE(waitUntil([&] {
        const auto g = x.geometry(w);
        return g && g->width == 1366 && g->height == 768;
    }));
    // Clicked only once the game shows the level letterboxed: on a busy machine the window can
    // have its full size a few frames before the game has taken the new size in.
    double idleShare = 1;
    ASSERT_TRUE(shows(x, "root", "fullscreen", idle, 3, idleShare, {107, 60, 0, 0}))
        << "the full screen differs by " << idleShare;
    // The pause key's centre, canvas (192, 22), at scale 3 with the border of 107 by 60.
    x.tool({"xdotool", "mousemove", std::to_string(107 + 192 * 3), std::to_string(60 + 22 * 3), "click", "1"});
    double share = 0;
    EXPECT_TRUE(pictureUntil(
        x, "root", "paused", 3, [&](const ImageFrame& p) { return sharedWhite(paused, p); },
        [](double v) { return v > kMenuText; }, share, {107, 60, 0, 0}))
        << "no pause menu: the screen shows " << share << " of its text";
    EXPECT_EQ(game.stop(), 0) << game.stderrText();
}

// With a window manager full screen is its business: the game asks, the manager covers the
// screen, and the game letterboxes inside; the window with its frame fits on the screen.
TEST_F(WindowedGame, WithAWindowManagerTheWindowFitsAndTheFullScreenIsAskedOf) {
    if (!onPath("openbox")) GTEST_SKIP() << "needs openbox (Debian: openbox, as tools/deps.sh installs)";
    XServer x(1366, 768);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    fs::create_directories(dir / "wm");
    ASSERT_TRUE(x.startWindowManager((dir / "wm").string())) << "openbox did not start";
    const ImageFrame idle = reference({"--room", "level1"}, 60);
    {
        GameProcess game(x, dir.string(), {"--room", "level1"});
        const std::string w = game.waitForWindow(ORBIVANE_APP_ID);
        ASSERT_FALSE(w.empty()) << "no window: " << game.stderrText();
        const auto g = x.geometry(w);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->width, 3 * kW) << "4X and its frame would not fit on 1366x768";
        EXPECT_EQ(g->height, 3 * kH);
        EXPECT_TRUE(g->x >= 0 && g->y >= 0 && g->x + g->width <= 1366 && g->y + g->height <= 768)
            << g->x << "," << g->y;
        EXPECT_EQ(game.stop(), 0) << game.stderrText();
    }
    std::ofstream(dir / "save" / "config.cfg", std::ios::app) << "[options]\nfullscreen=1\n";
    GameProcess game(x, dir.string(), {"--room", "level1"});
    const std::string w = game.waitForWindow(ORBIVANE_APP_ID);
    ASSERT_FALSE(w.empty()) << "no window: " << game.stderrText();
    EXPECT_TRUE(waitUntil([&] {
        return x.tool({"xprop", "-id", w, "_NET_WM_STATE"}).out.find("_NET_WM_STATE_FULLSCREEN") != std::string::npos;
    })) << "full screen was not asked of the window manager";
    double share = 1;
    EXPECT_TRUE(shows(x, "root", "fullscreen", idle, 3, share, {107, 60, 0, 0})) << "the screen differs by " << share;
    EXPECT_EQ(game.stop(), 0) << game.stderrText();
}

// A virtual X screen has no graphics card: OpenGL there would be Mesa rasterizing on the
// processor, about 90 MB more for the same picture, so the game draws without it and never
// loads it. A renderer the player names in the environment is still the one that draws.
TEST_F(WindowedGame, WithoutAGraphicsCardTheGameDrawsWithoutOpenGlUnlessAskedTo) {
    XServer x(1920, 1080);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const auto openGlLoaded = [](const std::string& maps) {
        return maps.find("/libGL") != std::string::npos || maps.find("_dri.so") != std::string::npos;
    };
    {
        GameProcess game(x, dir.string(), {"--room", "level1"});
        ASSERT_FALSE(game.waitForWindow(ORBIVANE_APP_ID).empty()) << "no window: " << game.stderrText();
        EXPECT_FALSE(openGlLoaded(game.memoryMap())) << game.memoryMap();
        EXPECT_EQ(game.stop(), 0) << game.stderrText();
    }
    if (!fs::exists("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so") && !fs::exists("/usr/lib/dri/swrast_dri.so"))
        GTEST_SKIP() << "Mesa's software OpenGL is not installed, so OpenGL cannot be asked for";
    GameProcess game(x, dir.string(), {"--room", "level1"}, {"SDL_RENDER_DRIVER=opengl"});
    ASSERT_FALSE(game.waitForWindow(ORBIVANE_APP_ID).empty()) << "no window: " << game.stderrText();
    EXPECT_TRUE(openGlLoaded(game.memoryMap())) << "SDL_RENDER_DRIVER=opengl was not followed";
    EXPECT_EQ(game.stop(), 0) << game.stderrText();
}

}  // namespace
}  // namespace orb::xtest
