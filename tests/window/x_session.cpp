/*
 * Forks helper programs and the game as child processes, steers them through pipes, a socket,
 * signals and environment entries, and measures the pictures taken of them. An XServer has to come
 * first, since its display string is what later children get as DISPLAY, and a GameProcess keeps a
 * reference to it, so the server must outlive the game. Waiting for a child to end goes through
 * reap and waitUntil; one that overstays its limit gets SIGKILL and is then waited for. Failures
 * of a child come back as values: false, -1, an empty string or nullopt.
 */
#include "x_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/png_file.hpp"

namespace orb::xtest {

namespace {

// The pause between two checks in waitUntil, so a condition that comes true is noticed about 20 ms
// late at worst, plus the time the check itself takes.
constexpr auto kPollStep = 20ms;
constexpr unsigned kChannelSlack = 8;  // a channel may differ this much and still count as equal

// Runs in the child: the program replaces it. A test killed for its time limit takes its
// X server and its game with it instead of leaving them running.
[[noreturn]] void execWith(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (const std::string& e : env) {
        // Splits at the first '=' only: "A=b=c" sets A to "b=c". An entry without '=' removes the
        // variable. Entries apply in order, so a later one wins over an earlier one of the same
        // name.
        const auto eq = e.find('=');
        if (eq == std::string::npos)
            ::unsetenv(e.c_str());
        else
            ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    // execvp wants an array of pointers closed by a null. The pointers borrow the strings of argv,
    // which stay alive until the new program takes over.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

// Points `fd` at a file. dup2 does not copy the close-on-exec flag, so `fd` survives the exec
// while the descriptor opened here does not linger. When the file cannot be opened, `fd` stays as
// it was.
void redirect(int fd, const char* path, int flags) {
    const int f = ::open(path, flags | O_CLOEXEC, 0644);
    if (f >= 0) ::dup2(f, fd), ::close(f);
}

// Waits for the child to end; false when it still runs after `limit`.
bool reap(pid_t pid, int& status, std::chrono::milliseconds limit) {
    // waitpid gives 0 while the child runs and its pid exactly once, when it has ended. After a
    // true result the pid is used up and must not be signalled or waited for again.
    return waitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit);
}

// A child ended by a signal has no exit code and gives -1. A program that could not be executed
// gives 127, from execWith.
int exitStatus(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

}  // namespace

// Empty entries of PATH are skipped, and an unset PATH counts as an empty one, so nothing is
// found.
bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// Joins the names with commas, for example "Xvfb, import" when those two are absent.
std::string missingTools() {
    std::string missing;
    for (const char* t : {"Xvfb", "xdotool", "xprop", "import"})
        if (!onPath(t)) missing += std::string(missing.empty() ? "" : ", ") + t;
    return missing;
}

// The condition is tested before the clock, so it runs at least once even with a limit of zero. A
// slow condition is not interrupted and can overrun the limit.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(kPollStep);
    }
}

// Output is read to its end before the child is waited for: a child that writes more than the pipe
// holds would otherwise block and never finish.
ToolResult runTool(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   std::chrono::milliseconds limit) {
    int out[2];
    if (argv.empty() || ::pipe2(out, O_CLOEXEC) != 0) return {};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(out[0]), ::close(out[1]);
        return {};
    }
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        redirect(STDERR_FILENO, "/dev/null", O_WRONLY);
        execWith(argv, env);
    }
    ::close(out[1]);
    ToolResult r;
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Worked out anew each round, so the limit covers the whole output and not each single
        // read.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{out[0], POLLIN, 0};
        // The test for time left must come first, because a negative timeout would make poll wait
        // without end.
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0) break;
        char buf[4096];
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        // Zero means that no write end is open any more. This depends on the parent having closed
        // its own copy above.
        if (n <= 0) break;
        r.out.append(buf, std::size_t(n));
    }
    ::close(out[0]);
    int raw = 0;
    // Past the output the child gets two more seconds to exit. If it has to be killed, the status
    // stays -1 but the output read so far is still returned.
    if (!reap(pid, raw, 2s)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &raw, 0);
        return r;
    }
    r.status = exitStatus(raw);
    return r;
}

// The constructor reports no error: when any step fails, display_ stays empty and running() is
// false.
XServer::XServer(int width, int height) {
    // Xvfb picks a free display itself and writes its number to the pipe once it accepts
    // clients, so servers of tests side by side never collide.
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    const pid_t pid = ::fork();
    if (pid < 0) return;
    if (pid == 0) {
        const int fd = ::dup(ready[1]);  // without close-on-exec: Xvfb writes to it
        redirect(STDOUT_FILENO, "/dev/null", O_WRONLY);
        redirect(STDERR_FILENO, "/dev/null", O_WRONLY);
        execWith({"Xvfb", "-displayfd", std::to_string(fd), "-screen", "0",
                  std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset"},
                 {});
    }
    // Stored before the display number is known, so the destructor also stops a server that never
    // reported one.
    pid_ = pid;
    ::close(ready[1]);
    std::string number;
    pollfd p{ready[0], POLLIN, 0};
    char buf[32];
    // The number may arrive in pieces, so reading goes on up to the newline. The 30 seconds apply
    // to each wait, not to the sum.
    while (number.find('\n') == std::string::npos && ::poll(&p, 1, 30000) > 0) {
        const ssize_t n = ::read(ready[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, std::size_t(n));
    }
    ::close(ready[0]);
    // "99\n" becomes ":99". Without a newline, or with nothing before it, the number is incomplete
    // and the display stays empty.
    if (const auto nl = number.find('\n'); nl != std::string::npos && nl > 0) display_ = ":" + number.substr(0, nl);
}

bool XServer::startWindowManager(const std::string& home) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        redirect(STDOUT_FILENO, "/dev/null", O_WRONLY);
        redirect(STDERR_FILENO, "/dev/null", O_WRONLY);
        // openbox keeps a cache and reads a configuration under the home folder: the test's
        // own folder stands in, so the player's files are never touched.
        execWith({"openbox"}, {"DISPLAY=" + display_, "HOME=" + home, "XDG_CACHE_HOME=" + home + "/.cache",
                               "XDG_CONFIG_HOME=" + home + "/.config", "XDG_DATA_HOME=" + home + "/.local/share",
                               "XDG_STATE_HOME=" + home + "/.local/state"});
    }
    // Kept before the wait, so the destructor ends the window manager even when this call returns
    // false.
    windowManager_ = pid;
    // A window manager that follows the desktop conventions names its check window on the root.
    return waitUntil([&] {
        return tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).out.find("window id") != std::string::npos;
    });
}

// The window manager goes first because it is a client of the server. Each gets SIGTERM and ten
// seconds to leave before SIGKILL.
XServer::~XServer() {
    int raw = 0;
    if (windowManager_ > 0) {
        ::kill(windowManager_, SIGTERM);
        if (!reap(windowManager_, raw, 10s)) ::kill(windowManager_, SIGKILL), ::waitpid(windowManager_, &raw, 0);
    }
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    if (!reap(pid_, raw, 10s)) ::kill(pid_, SIGKILL), ::waitpid(pid_, &raw, 0);
}

ToolResult XServer::tool(const std::vector<std::string>& argv) const { return runTool(argv, {"DISPLAY=" + display_}); }

// Takes one window id per output line. The exit status is not looked at, so a failed search looks
// the same as no window: an empty list.
std::vector<std::string> XServer::visibleWindows(const std::string& wmClass) const {
    std::vector<std::string> ids;
    std::stringstream lines(tool({"xdotool", "search", "--onlyvisible", "--class", wmClass}).out);
    for (std::string id; std::getline(lines, id);)
        if (!id.empty()) ids.push_back(id);
    return ids;
}

std::optional<Geometry> XServer::geometry(const std::string& window) const {
    const ToolResult r = tool({"xdotool", "getwindowgeometry", "--shell", window});
    if (r.status != 0) return std::nullopt;
    Geometry g;
    int found = 0;
    std::stringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string k = line.substr(0, eq);
        // For "WIDTH=640" the key is "WIDTH" and the number starts just after the '='. Lines with
        // other keys are passed over.
        const int v = std::atoi(line.c_str() + eq + 1);
        if (k == "X") g.x = v, ++found;
        if (k == "Y") g.y = v, ++found;
        if (k == "WIDTH") g.width = v, ++found;
        if (k == "HEIGHT") g.height = v, ++found;
    }
    // A partial answer is refused, so a caller never gets a zero that merely stands for a missing
    // line.
    if (found != 4) return std::nullopt;
    return g;
}

std::string XServer::wmClass(const std::string& window) const {
    return tool({"xprop", "-id", window, "WM_CLASS"}).out;
}

// The old file is removed first, so a picture of an earlier run cannot pass for this one. The
// "png:" prefix fixes the format whatever the file is called.
std::optional<ImageFrame> XServer::capture(const std::string& window, const std::string& file) const {
    ::unlink(file.c_str());
    if (tool({"import", "-display", display_, "-window", window, "png:" + file}).status != 0) return std::nullopt;
    return readPng(file);
}

GameProcess::GameProcess(const XServer& server, const std::string& dir, std::vector<std::string> args,
                         const std::vector<std::string>& env)
    : errFile_(dir + "/stderr.txt"), server_(server) {
    // Placed before the caller's arguments, since the first element is also the program to
    // execute.
    args.insert(args.begin(), {ORBIVANE_EXE, "--save-dir", dir + "/save"});
    const pid_t pid = ::fork();
    if (pid < 0) return;
    if (pid == 0) {
        redirect(STDOUT_FILENO, "/dev/null", O_WRONLY);
        redirect(STDERR_FILENO, errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
        // SDL's dummy sound driver: the game plays its sound into nothing, as on a machine
        // with a sound card, without needing one.
        std::vector<std::string> vars = {"DISPLAY=" + server.display(), "SDL_AUDIODRIVER=dummy", "WAYLAND_DISPLAY",
                                         "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"};
        // Appended last, so a test can override the defaults above, for example by naming its own
        // SDL_VIDEODRIVER.
        vars.insert(vars.end(), env.begin(), env.end());
        execWith(args, vars);
    }
    pid_ = pid;
}

GameProcess::~GameProcess() {
    if (pid_ > 0) stop();
}

// Finding the game ended also reaps it and clears pid_. The exit status is dropped, so a later
// stop() returns -1; a test that needs the status must call stop() without this having seen the
// end.
bool GameProcess::alive() {
    if (pid_ <= 0) return false;
    int raw = 0;
    if (::waitpid(pid_, &raw, WNOHANG) != pid_) return true;
    pid_ = -1;
    return false;
}

std::string GameProcess::waitForWindow(const std::string& wmClass) {
    std::string found;
    waitUntil([&] {
        // Returning true here ends the wait at once for a game that has died; `found` is still
        // empty, which tells the caller so.
        if (!alive()) return true;
        const auto ids = server_.visibleWindows(wmClass);
        if (!ids.empty()) found = ids.front();
        return !found.empty();
    });
    return found;
}

int GameProcess::stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGINT);
    int raw = 0;
    const pid_t pid = pid_;
    // Cleared before the wait, so neither the destructor nor a second stop() signals a pid that
    // has been reaped and may belong to another process.
    pid_ = -1;
    if (reap(pid, raw, 20s)) return exitStatus(raw);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &raw, 0);
    return -1;
}

std::string GameProcess::stderrText() const {
    std::stringstream s;
    s << std::ifstream(errFile_).rdbuf();
    return s.str();
}

KeyTyper::KeyTyper(const XServer& server) {
    // A socket rather than a pipe, so that a typer that has died fails a send instead of
    // ending the test with SIGPIPE.
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[0], STDIN_FILENO);
        ::dup2(fds[0], STDOUT_FILENO);  // the answers of sendAndConfirm
        ::close(fds[0]);
        ::close(fds[1]);
        execWith({"xdotool", "-"}, {"DISPLAY=" + server.display()});
    }
    ::close(fds[0]);
    if (pid < 0) {
        ::close(fds[1]);
        return;
    }
    pid_ = pid;
    // The one descriptor serves both ways: commands go out on it and the answers of sendAndConfirm
    // come back. It stays -1 when the start failed, which makes send refuse.
    in_ = fds[1];
}

KeyTyper::~KeyTyper() {
    if (in_ >= 0) ::close(in_);  // the end of its script: xdotool ends
    int raw = 0;
    if (pid_ > 0 && !reap(pid_, raw, 5s)) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &raw, 0);
    }
}

bool KeyTyper::send(const std::string& commands) {
    if (in_ < 0) return false;
    const std::string line = commands + "\n";
    // A line sent only in part counts as a failure too.
    return ::send(in_, line.data(), line.size(), MSG_NOSIGNAL) == ssize_t(line.size());
}

bool KeyTyper::sendAndConfirm(const std::string& commands) {
    // The question joins the same line, so xdotool runs it after the keys.
    if (!send(commands + " getmouselocation")) return false;
    // Its answer is one line; nothing else is ever written back.
    for (char c = 0; c != '\n';) {
        // Reading byte by byte stops exactly at the newline, leaving nothing of this answer for
        // the next call to mistake for its own.
        pollfd p{in_, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0 || ::recv(in_, &c, 1, 0) != 1) return false;
    }
    return true;
}

std::string GameProcess::memoryMap() const {
    if (pid_ <= 0) return {};
    std::stringstream s;
    s << std::ifstream("/proc/" + std::to_string(pid_) + "/maps").rdbuf();
    return s.str();
}

ImageFrame shrink(const ImageFrame& big, int left, int top, int scale, int width, int height) {
    ImageFrame small(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Samples the middle of each block: with left 10 and scale 3, x = 2 reads column 10 +
            // 6 + 1 = 17. Points outside the big picture become 0.
            const int bx = left + x * scale + scale / 2, by = top + y * scale + scale / 2;
            small.at(x, y) = big.inside(bx, by) ? big.at(bx, by) : 0;
        }
    return small;
}

long differingPixels(const ImageFrame& a, const ImageFrame& b) {
    // Subtracts the smaller from the larger, as unsigned values would wrap below zero. 10 and 18
    // count as equal, 10 and 19 do not.
    auto near = [](unsigned p, unsigned q) { return (p > q ? p - q : q - p) <= kChannelSlack; };
    long n = 0;
    for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
        const Pixel p = a.pixels[i], q = b.pixels[i];
        if (!near(pixelR(p), pixelR(q)) || !near(pixelG(p), pixelG(q)) || !near(pixelB(p), pixelB(q))) ++n;
    }
    return n;
}

double differingShare(const ImageFrame& a, const ImageFrame& b) {
    // Empty pictures count as wholly different, which also keeps the division below from dividing
    // by zero.
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 1;
    return double(differingPixels(a, b)) / double(a.pixels.size());
}

double sharedWhite(const ImageFrame& ref, const ImageFrame& shot) {
    constexpr Pixel kWhite = 0xFFFFFF;
    long white = 0, shared = 0;
    for (std::size_t i = 0; i < ref.pixels.size() && i < shot.pixels.size(); ++i) {
        // The mask leaves out the bits above the three colour channels. White must be exact here,
        // without the slack of differingPixels.
        if ((ref.pixels[i] & kWhite) != kWhite) continue;
        ++white;
        if ((shot.pixels[i] & kWhite) == kWhite) ++shared;
    }
    // With 200 white pixels in `ref` and 150 of them white in `shot`, the result is 0.75; extra
    // white in `shot` changes nothing. A `ref` without white gives 0.
    return white > 0 ? double(shared) / double(white) : 0;
}

// A pixel outside the picture counts as not black, so a rectangle that sticks out fails. One of no
// width or height holds no pixel and passes.
bool allBlack(const ImageFrame& img, int left, int top, int width, int height) {
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            if (!img.inside(x, y) || (img.at(x, y) & 0xFFFFFF) != 0) return false;
    return true;
}

}  // namespace orb::xtest
