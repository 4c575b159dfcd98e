#pragma once
// The windowed game on a virtual X screen (Xvfb): the server, the game as a child process,
// keys and the mouse through xdotool, the window's place and class, and pictures of it taken
// with ImageMagick's import. Everything waits by polling with a generous limit, so a loaded
// machine makes the checks slower, not flaky.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/image.hpp"

namespace orb::xtest {

using namespace std::chrono_literals;

// What the checks need besides the game; empty when all are installed.
std::string missingTools();
// Whether a program is on PATH.
bool onPath(const std::string& program);

struct ToolResult {
    int status = -1;  // exit status, -1 when it could not run or did not end in time
    std::string out;  // its standard output
};

// Runs a program (found on PATH) with extra environment entries, no shell in between.
ToolResult runTool(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                   std::chrono::milliseconds limit = 30s);

// Polls `done` every few milliseconds until it holds or `limit` has passed.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s);

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// A virtual X screen of the given size, without a window manager; stopped when destroyed.
class XServer {
public:
    XServer(int width, int height);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool running() const { return !display_.empty(); }
    // Starts a window manager (openbox) on the screen and waits until it looks after windows.
    // Its home and its cache, configuration and data folders are `home`, the test's own folder.
    bool startWindowManager(const std::string& home);
    const std::string& display() const { return display_; }  // ":N"
    ToolResult tool(const std::vector<std::string>& argv) const;
    // The game's windows that are mapped, by the launcher id in their class.
    std::vector<std::string> visibleWindows(const std::string& wmClass) const;
    std::optional<Geometry> geometry(const std::string& window) const;
    std::string wmClass(const std::string& window) const;
    // The window (or "root") as a picture, kept in `file` for a look after a failure;
    // nullopt when import failed.
    std::optional<ImageFrame> capture(const std::string& window, const std::string& file) const;

private:
    pid_t pid_ = -1;
    pid_t windowManager_ = -1;
    std::string display_;
};

// The windowed game, started on `server` with the save folder DIR/save and its error output
// in DIR/stderr.txt, and extra environment entries ("NAME=VALUE", or "NAME" to unset one);
// ended when destroyed.
class GameProcess {
public:
    GameProcess(const XServer& server, const std::string& dir, std::vector<std::string> args,
                const std::vector<std::string>& env = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool alive();
    // The game's window once it is shown, or "" when none appeared in time.
    std::string waitForWindow(const std::string& wmClass);
    // Asks the game to end as a closed window would (SIGINT becomes SDL's quit event) and
    // returns its exit status, or -1 when it had to be killed.
    int stop();
    std::string stderrText() const;
    pid_t pid() const { return pid_; }  // -1 once it has ended
    // The running game's memory map (/proc/PID/maps): which libraries it loaded.
    std::string memoryMap() const;

private:
    pid_t pid_ = -1;
    std::string errFile_;
    const XServer& server_;
};

// Keys typed without a new process per key: one xdotool that runs each command line as it
// comes in (its script read from standard input), so a key goes out within a millisecond of
// being asked for. Ended when destroyed.
class KeyTyper {
public:
    explicit KeyTyper(const XServer& server);
    ~KeyTyper();
    KeyTyper(const KeyTyper&) = delete;
    KeyTyper& operator=(const KeyTyper&) = delete;

    bool running() const { return in_ >= 0; }
    // One line of xdotool commands, e.g. "keydown --delay 0 space keyup --delay 0 Left".
    bool send(const std::string& commands);
    // The same, then a question to the X server whose answer comes back only once the server
    // has handled the keys before it: when this returns true, the key events are on their way
    // to the window.
    bool sendAndConfirm(const std::string& commands);

private:
    pid_t pid_ = -1;
    int in_ = -1;
};

// The picture shrunk by a whole factor, one pixel of every scale x scale block.
ImageFrame shrink(const ImageFrame& big, int left, int top, int scale, int width, int height);
// How many pixels differ by more than a little in any channel (sizes must match).
long differingPixels(const ImageFrame& a, const ImageFrame& b);
// The share of differing pixels, 0 .. 1; 1 when the sizes differ.
double differingShare(const ImageFrame& a, const ImageFrame& b);
// The share of the white pixels of `ref` (its text) that are white in `shot` too, 0 .. 1.
double sharedWhite(const ImageFrame& ref, const ImageFrame& shot);
// Whether every pixel of the rectangle is black.
bool allBlack(const ImageFrame& img, int left, int top, int width, int height);

}  // namespace orb::xtest
