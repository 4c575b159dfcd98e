// The board client's worker: closing the game while a call is on its way never waits for the
// board's answer (an upload's answer may take minutes while the board re-plays the run).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/board_client.hpp"

#if __has_include(<httplib.h>)
#include <httplib.h>
#define BOARD_CLIENT_TEST_SERVER 1
#endif

namespace orb {
namespace {

#ifdef BOARD_CLIENT_TEST_SERVER

using Clock = std::chrono::steady_clock;
constexpr auto kHeldAnswer = std::chrono::seconds(20);  // how long the board sits on an answer
constexpr auto kQuick = std::chrono::seconds(3);        // what "at once" allows on a busy machine

// A board on a free loopback port that holds every answer until it is closed.
class SlowBoard {
public:
    SlowBoard() {
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, kHeldAnswer, [this] { return closing_; });
            res.set_content("late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~SlowBoard() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    BoardCall slowCall() const {
        std::string why;
        BoardCall c;
        c.to = *parseBoardAddress("http://127.0.0.1:" + std::to_string(port_), why);
        c.path = "/slow";
        return c;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool closing_ = false;
};

TEST(BoardClient, ACallBrokenOffBeforeOrWhileUnderWayEndsAtOnce) {
    if (!boardClientBuilt()) GTEST_SKIP() << "this build has no board client (install libcpp-httplib-dev)";
    SlowBoard board;
    // Broken off before it is under way (the game closing just as the worker takes it up).
    const auto t0 = Clock::now();
    const BoardAnswer early = callBoard(board.slowCall(), [](const std::function<void()>& cancel) {
        if (cancel) cancel();
    });
    EXPECT_LT(Clock::now() - t0, kQuick);
    EXPECT_EQ(early.status, 0);
    EXPECT_FALSE(early.error.empty());

    // Closed at every moment around handing a call over: the worker may be anywhere between
    // taking it up and waiting for the answer.
    for (int round = 0; round < 40; ++round) {
        const auto start = Clock::now();
        {
            BoardClient client;
            ASSERT_TRUE(client.send(board.slowCall()));
            std::this_thread::sleep_for(std::chrono::microseconds(round * 25));
        }
        EXPECT_LT(Clock::now() - start, kQuick) << "round " << round;
    }
}

#endif

}  // namespace
}  // namespace orb
