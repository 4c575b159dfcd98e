#include "platform/timer_client.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace orb {

namespace {
constexpr char kLineEnd[] = "\r\n";
constexpr std::size_t kReplyChunk = 512;
// The commands we send have no replies worth reading, and a timer answers a few lines at
// most: a peer that sends more than this in one frame floods, and is dropped.
constexpr std::size_t kRepliesPerFrame = 4096;
}  // namespace

TimerClient::TimerClient(int port) : port_(port) { poll(); }

TimerClient::~TimerClient() {
    // What a run sent last (its final split) should reach the timer, but the game may not
    // hang at exit on a timer that stopped reading.
    const auto deadline = Clock::now() + kFlushAtExit;
    while (state_ != State::idle && !queue_.empty() && Clock::now() < deadline) {
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, 10) < 0 && errno != EINTR) break;
        if (state_ == State::connecting) finishConnect();
        if (state_ == State::connected) flush();
    }
    closeSocket();
}

void TimerClient::send(std::string_view line) {
    if (state_ == State::idle) return;
    if (queue_.size() + line.size() + 2 > kQueueLimit) return;
    queue_.append(line);
    queue_ += kLineEnd;
    if (state_ == State::connected) flush();
}

void TimerClient::poll() {
    if (state_ == State::idle && Clock::now() >= nextAttempt_) startConnect();
    if (state_ == State::connecting) finishConnect();
    if (state_ == State::connected) {
        drainReplies();
        if (state_ == State::connected) flush();
    }
}

void TimerClient::startConnect() {
    nextAttempt_ = Clock::now() + kRetryInterval;
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port_));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // the timer runs on this machine, never elsewhere
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
        state_ = State::connected;
    } else if (errno == EINPROGRESS) {
        state_ = State::connecting;
    } else {
        closeSocket();
    }
}

void TimerClient::finishConnect() {
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, 0) <= 0) return;  // still on its way
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
        closeSocket();
        return;
    }
    state_ = State::connected;
}

void TimerClient::flush() {
    while (!queue_.empty()) {
        const ssize_t n = ::send(fd_, queue_.data(), queue_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            queue_.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // the rest waits for the next frame
        closeSocket();
        return;
    }
}

void TimerClient::drainReplies() {
    char buffer[kReplyChunk];
    std::size_t taken = 0;
    while (taken <= kRepliesPerFrame) {
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            taken += static_cast<std::size_t>(n);  // read and forgotten
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        closeSocket();  // the timer closed the connection
        return;
    }
    // Reading a peer that writes faster than we read would never let the frame end (nor the
    // window close): it is dropped, and tried again only after the usual wait.
    closeSocket();
    nextAttempt_ = Clock::now() + kRetryInterval;
}

void TimerClient::closeSocket() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    state_ = State::idle;
    queue_.clear();
}

}  // namespace orb
