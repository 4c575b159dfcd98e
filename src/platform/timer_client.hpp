#pragma once
// A client of the speedrun timer's text server on this machine (TCP, 127.0.0.1, one command
// a line, CR LF). It never makes a frame wait: the connection is opened without blocking and
// tried again only every few seconds while nothing listens; lines that cannot go out at once
// wait in a bounded queue, and no more than a few kilobytes are read a frame. While no timer is connected, lines are dropped, so a game with
// nothing listening behaves exactly as one without the client.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace orb {

constexpr int kTimerServerPort = 16834;  // the timer server's usual port

class TimerClient {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kRetryInterval{3};
    static constexpr std::size_t kQueueLimit = 64 * 1024;  // bytes waiting to be sent
    // Only the time a final flush may take at exit, never a frame's.
    static constexpr std::chrono::milliseconds kFlushAtExit{250};

    explicit TimerClient(int port);
    ~TimerClient();
    TimerClient(const TimerClient&) = delete;
    TimerClient& operator=(const TimerClient&) = delete;

    // Queues one command; the client adds CR LF. Dropped while no timer is connected or
    // being connected to, or when the queue is full.
    void send(std::string_view line);
    // Moves the connection on without waiting: finishes or starts a connect, sends what the
    // socket takes, reads and forgets the timer's replies (a bounded amount: a peer that sends
// more in one frame floods and is dropped), notices a closed connection.
    void poll();
    bool connected() const { return state_ == State::connected; }

private:
    enum class State { idle, connecting, connected };
    void startConnect();
    void finishConnect();
    void flush();
    void drainReplies();
    void closeSocket();

    int port_;
    int fd_ = -1;
    State state_ = State::idle;
    Clock::time_point nextAttempt_{};
    std::string queue_;
};

}  // namespace orb
