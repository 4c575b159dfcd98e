// The speedrun timer's server, played by a fake one on this machine: the lines a scripted
// two-level speedrun sends, and a game with nothing listening that plays exactly as without.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "game/app/speedrun_link.hpp"
#include "platform/timer_client.hpp"
#include "scenario.hpp"
#include "stored_replay.hpp"

namespace orb::test {
namespace {

constexpr int kAcceptWaitMs = 20000;
constexpr double kGameTimeEvery = 6;  // frames of the clock between game times while it runs

// A socket on 127.0.0.1 with a port of the system's choosing; listening or not.
struct LoopbackSocket {
    int fd = -1;
    int port = 0;
    explicit LoopbackSocket(bool listening) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            (listening && ::listen(fd, 1) != 0) || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port = ntohs(a.sin_port);
    }
    ~LoopbackSocket() {
        if (fd >= 0) ::close(fd);
    }
};

// Accepts one client and keeps everything it sends until it closes the connection.
class FakeTimerServer {
public:
    FakeTimerServer() : socket_(true) {
        thread_ = std::thread([this] {
            pollfd p{socket_.fd, POLLIN, 0};
            if (::poll(&p, 1, kAcceptWaitMs) != 1) return;
            const int client = ::accept(socket_.fd, nullptr, nullptr);
            if (client < 0) return;
            char buffer[4096];
            for (ssize_t n; (n = ::recv(client, buffer, sizeof buffer, 0)) > 0;) received_.append(buffer, std::size_t(n));
            ::close(client);
        });
    }
    int port() const { return socket_.port; }
    // Waits for the client to close; the lines, each checked for its CR LF.
    std::vector<std::string> lines() {
        thread_.join();
        std::vector<std::string> out;
        std::size_t at = 0;
        for (std::size_t end; (end = received_.find("\r\n", at)) != std::string::npos; at = end + 2)
            out.push_back(received_.substr(at, end - at));
        EXPECT_EQ(at, received_.size()) << "text after the last CR LF";
        for (const std::string& l : out) EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << l;
        return out;
    }

private:
    LoopbackSocket socket_;
    std::thread thread_;
    std::string received_;
};

// Accepts one client and writes `limit` bytes at it as fast as the socket takes them (or until
// the client hangs up); then holds the connection open until the client closes it.
class FloodingServer {
public:
    explicit FloodingServer(std::size_t limit) : socket_(true) {
        thread_ = std::thread([this, limit] {
            pollfd p{socket_.fd, POLLIN, 0};
            if (::poll(&p, 1, kAcceptWaitMs) != 1) return;
            const int client = ::accept(socket_.fd, nullptr, nullptr);
            if (client < 0) return;
            const std::string junk(64 * 1024, 'x');
            for (std::size_t sent = 0; sent < limit;) {
                const ssize_t n = ::send(client, junk.data(), std::min(junk.size(), limit - sent), MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += std::size_t(n);
            }
            char c;
            while (::recv(client, &c, 1, 0) > 0) {
            }
            hungUp_ = true;
            ::close(client);
        });
    }
    ~FloodingServer() { thread_.join(); }
    int port() const { return socket_.port; }
    bool hungUp() const { return hungUp_; }

private:
    LoopbackSocket socket_;
    std::atomic<bool> hungUp_{false};
    std::thread thread_;
};

std::string gameTime(double frames) { return "setgametime " + timerTimeText(frames); }

// The game times of a clock running from `from` to where it stops at `to`.
void clockRuns(std::vector<std::string>& out, double from, double to) {
    for (double t = std::floor(from / kGameTimeEvery + 1) * kGameTimeEvery; t < to; t += kGameTimeEvery)
        out.push_back(gameTime(t));
    out.push_back(gameTime(to));
}

TEST(TimerTime, FramesAsTheTimersTimeText) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00:00.000"},      {1, "0:00:00.016"},  // milliseconds are cut, never rounded up
        {3930, "0:01:05.500"},   {215999, "0:59:59.983"}, {216000, "1:00:00.000"},
        {6480000, "30:00:00.000"}, {-7, "0:00:00.000"},
    };
    for (auto [frames, text] : cases) EXPECT_EQ(timerTimeText(frames), text) << frames;
}

TEST(TimerServer, ATwoLevelSpeedrunSendsStartGameTimesSplitsAndAResetOnRetry) {
    FakeTimerServer server;
    ASSERT_NE(server.port(), 0);
    double wonLevel1 = -1, wonLevel2 = -1, paused = -1;
    {
        Scenario s({"--room", "level1", "--set", "gameMode=speedrun", "--timer", "--timer-port",
                    std::to_string(server.port())});
        ASSERT_TRUE(s.ok());
        s.run(1);
        s.script(storedReplayFrom("level1", s.frame()));
        constexpr long long kLevelFrames = 3000;
        for (long long i = 0; i < kLevelFrames && s.room() == "level1"; ++i) s.run(1);
        ASSERT_EQ(s.room(), "level2");
        wonLevel1 = s.game().g.timeCounter;
        s.script(storedReplayFrom("level2", s.frame()));
        for (long long i = 0; i < kLevelFrames && s.room() == "level2"; ++i) s.run(1);
        ASSERT_EQ(s.room(), "level3");
        wonLevel2 = s.game().g.timeCounter;
        // In level 3 the ship waits while the clock runs; the pause stops it, RETRY starts over.
        const long long f = s.frame();
        s.script(tap(f + 40, "Enter") + tap(f + 50, "Down") + tap(f + 60, "Enter"));
        s.run(55);
        ASSERT_EQ(s.game().g.pause, 1);
        paused = s.game().g.timeCounter;
        s.run(30);
        ASSERT_EQ(s.room(), "level1");
        ASSERT_EQ(s.game().g.timer, 0);
    }
    ASSERT_LT(wonLevel1, wonLevel2);
    ASSERT_LT(wonLevel2, paused);
    // The clock reads 1 at the end of the thrust frame.
    std::vector<std::string> expected = {"starttimer", "pausegametime", gameTime(1)};
    clockRuns(expected, 1, wonLevel1);
    expected.push_back("split");
    clockRuns(expected, wonLevel1, wonLevel2);
    expected.push_back("split");
    clockRuns(expected, wonLevel2, paused);
    expected.push_back("reset");
    EXPECT_EQ(server.lines(), expected);
}

// config.cfg's timerServer turns the client on in windowed runs only; its timerPort serves
// --timer in any run.
TEST(TimerServer, HeadlessRunsTalkOnlyWhenAskedOnTheConfiguredPort) {
    LoopbackSocket server(true);
    ASSERT_NE(server.port, 0);
    const std::string dir = freshSaveDir();
    std::ofstream(dir + "/config.cfg") << "[options]\ntimerServer=1\ntimerPort=" << server.port << "\n";
    auto connectionWaits = [&] {
        pollfd p{server.fd, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    };
    {
        Scenario s({}, dir);
        s.run(5);
    }
    EXPECT_FALSE(connectionWaits()) << "a headless run without --timer connected";
    {
        Scenario s({"--timer"}, dir);
        s.run(5);
    }
    EXPECT_TRUE(connectionWaits()) << "--timer did not connect to config.cfg's timerPort";
}

// A timer that hangs up in the middle of a run: the game plays on, and nothing it sends after
// can hurt it (a broken pipe must not end the process).
TEST(TimerServer, ATimerThatHangsUpLeavesTheRunAsItWas) {
    LoopbackSocket server(true);
    ASSERT_NE(server.port, 0);
    Scenario s({"--room", "level1", "--set", "gameMode=speedrun", "--timer", "--timer-port", std::to_string(server.port),
                "--input", std::string(ORBIVANE_DATA_DIR) + "/replays/level1.input"});
    ASSERT_TRUE(s.ok());
    s.run(100);
    const int client = ::accept(server.fd, nullptr, nullptr);
    ASSERT_GE(client, 0);
    const linger abort{1, 0};  // closed with a reset, as a timer that crashes
    ::setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(client);
    s.run(600);
    EXPECT_EQ(s.room(), "level2") << "the replay still wins level 1";
}

// A peer that writes more than a timer ever answers is dropped within a few frames, and the
// frames it was read in ended: its bytes cost a frame a bounded amount.
TEST(TimerServer, APeerThatFloodsIsDropped) {
    FloodingServer server(4 << 20);
    ASSERT_NE(server.port(), 0);
    TimerClient client(server.port());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline && !server.hungUp()) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(server.hungUp()) << "the flooding peer was read on and kept";
    EXPECT_FALSE(client.connected());
}

TEST(TimerServer, NothingListeningChangesNothing) {
    LoopbackSocket closed(false);  // bound but not listening: connections are refused
    ASSERT_NE(closed.port, 0);
    const std::string dir = freshSaveDir();
    auto dump = [&](const std::string& name, const std::string& extra) {
        const std::string out = dir + "/" + name + ".json";
        const std::string cmd = std::string(ORBIVANE_EXE) + " --headless --frames 700 --room level1 --set gameMode=speedrun" +
                                " --input " + ORBIVANE_DATA_DIR + "/replays/level1.input --save-dir " + dir + "/" + name +
                                " --dump " + out + extra;
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(out);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string without = dump("without", "");
    const std::string with = dump("with", " --timer --timer-port " + std::to_string(closed.port));
    EXPECT_NE(without.find("\"room\":\"level2\""), std::string::npos) << "the replay won level 1";
    EXPECT_EQ(with, without);
}

}  // namespace
}  // namespace orb::test
