/*
 * Turns typed text into a checked BoardAddress and runs calls to boards on one worker thread. send
 * queues a call and starts the thread the first time; work takes calls one by one, runs callBoard
 * without holding the lock and files the answer for take. The queue, the answers, the busy count,
 * the stop flags and the cancel routine are shared under mutex_. wake_ rouses the worker, while
 * idle_ reports a filed answer or the worker's exit. Built without the HTTP library, callBoard
 * only returns an error.
 */
#include "platform/board_client.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>

#if ORBIVANE_HAS_HTTPLIB
#include <httplib.h>
#endif

namespace orb {

namespace {

constexpr std::size_t kMaxAddressLength = 512;
constexpr int kMaxPort = 65535;

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool hostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

bool pathChar(char c) {
    // The unreserved and sub-delimiter characters of a path, and '%' for escapes.
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-._~!$&'()*+,;=:@/%").find(c) !=
                                                              std::string_view::npos;
}

bool loopbackHost(const std::string& host) {
    const std::string h = lower(host);
    if (h == "localhost" || h == "[::1]") return true;
    if (!h.starts_with("127.")) return false;
    return std::all_of(h.begin(), h.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; });
}

}  // namespace

std::string BoardAddress::origin() const {
    // The port is written even when it is the scheme's default. An IPv6 host still has its
    // brackets here, so its own colons stay apart from the port's.
    return std::string(https ? "https://" : "http://") + host + ":" + std::to_string(port);
}

// Each refusal uses the comma operator: it sets `why`, then returns nullopt. `why` is left alone
// on success.
std::optional<BoardAddress> parseBoardAddress(std::string_view text, std::string& why) {
    if (text.size() > kMaxAddressLength) return why = "the address is too long", std::nullopt;
    for (char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F)
            return why = "the address holds a space or a character that is not plain ASCII", std::nullopt;
    BoardAddress a;
    const std::string head = lower(text.substr(0, std::min<std::size_t>(text.size(), 8)));
    std::string_view rest;
    if (head.starts_with("https://")) {
        a.https = true, rest = text.substr(8);
    } else if (head.starts_with("http://")) {
        rest = text.substr(7);
    } else {
        return why = "the address must start with http:// or https://", std::nullopt;
    }
    // Everything before the first slash is the authority, so an '@' is refused there but allowed
    // later in the path. With no slash, `slash` is npos and the authority takes all of `rest`.
    const std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    if (authority.find('@') != std::string_view::npos)
        return why = "the address must not hold a user name or password", std::nullopt;
    std::string_view portText;
    // A bracketed host is handled apart because its colons do not start a port. For "[::1]:8080"
    // `close` is 4, the host is "[::1]", `after` is ":8080" and the port text "8080".
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return why = "the address has an unclosed [", std::nullopt;
        a.host = std::string(authority.substr(0, close + 1));
        const std::string_view inside = authority.substr(1, close - 1);
        if (inside.empty() || !std::all_of(inside.begin(), inside.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
            }))
            return why = "the address's host is not an IPv6 address", std::nullopt;
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) return why = "the address's host is malformed", std::nullopt;
        if (!after.empty()) portText = after.substr(1);
        if (!after.empty() && portText.empty()) return why = "the address's port is empty", std::nullopt;
    } else {
        // The first colon ends the host, so an IPv6 address without brackets is not accepted:
        // "::1" leaves an empty host and is refused below.
        const std::size_t colon = authority.find(':');
        a.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty()) return why = "the address's port is empty", std::nullopt;
        }
        if (!std::all_of(a.host.begin(), a.host.end(), hostChar))
            return why = "the address's host holds a character a host name cannot", std::nullopt;
    }
    if (a.host.empty()) return why = "the address names no host", std::nullopt;
    a.port = a.https ? 443 : 80;
    if (!portText.empty()) {
        int port = 0;
        const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // The end check refuses trailing characters, as in "80x" or "80:90", and `ec` catches a
        // number too large for an int. A minus sign parses, so the lower bound is needed too.
        if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > kMaxPort)
            return why = "the address's port is not a number from 1 to 65535", std::nullopt;
        a.port = port;
    }
    if (!std::all_of(path.begin(), path.end(), pathChar))
        return why = "the address's path holds a query, a fragment or a character a path cannot", std::nullopt;
    // Trailing slashes go because a call's path brings its own leading one: "/api//" becomes
    // "/api" and "/" becomes "", so joining the two doubles no slash.
    std::string base(path);
    while (!base.empty() && base.back() == '/') base.pop_back();
    a.base = std::move(base);
    a.loopback = loopbackHost(a.host);
    return a;
}

#if ORBIVANE_HAS_HTTPLIB

bool boardClientBuilt() { return true; }
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
bool boardHttpsBuilt() { return true; }
#else
bool boardHttpsBuilt() { return false; }
#endif

// Runs on the calling thread until the call ends. The tag is copied first so that every return
// carries it; a failure fills `error` and leaves `status` at 0.
BoardAnswer callBoard(const BoardCall& call, const std::function<void(std::function<void()>)>& onStart) {
    BoardAnswer answer;
    answer.tag = call.tag;
    if (call.to.https && !boardHttpsBuilt()) return answer.error = "this build has no https", answer;
    httplib::Client client(call.to.origin());
    if (!client.is_valid()) return answer.error = "the address cannot be used", answer;
    client.set_connection_timeout(std::chrono::duration_cast<std::chrono::seconds>(BoardClient::kConnectTimeout).count());
    client.set_read_timeout(BoardClient::kAnswerTimeout.count());
    client.set_write_timeout(BoardClient::kAnswerTimeout.count());
    client.set_follow_location(false);  // an answer that sends us elsewhere is no answer
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    client.enable_server_certificate_verification(true);
#endif
    httplib::Request req;
    req.method = call.post ? "POST" : "GET";
    req.path = call.to.base + call.path;
    for (const auto& [k, v] : call.headers) req.headers.emplace(k, v);
    if (call.post) {
        req.body = call.body;
        req.headers.emplace("Content-Type", "text/plain");
    }
    std::string body;
    bool tooLong = false;
    // Returning false makes the library abandon the transfer. The subtraction gives the room left
    // and the min keeps it from wrapping below zero: with a limit of 65536 and 65000 bytes held,
    // 536 remain, so a piece of 600 is refused whole.
    req.content_receiver = [&](const char* data, std::size_t n, std::uint64_t, std::uint64_t) {
        if (n > call.maxAnswerBytes - std::min(body.size(), call.maxAnswerBytes)) return tooLong = true, false;
        body.append(data, n);
        return true;
    };
    httplib::Response res;
    httplib::Error err = httplib::Error::Success;
    // The library's stop only breaks off a call it has begun; one broken off before it begins
    // must not begin at all.
    std::atomic<bool> cancelled{false};
    // The routine refers to `client` and `cancelled` on this stack, so it must not be called once
    // this function has returned. The flag is set before the stop, so a send that fails because of
    // it finds the flag already true.
    if (onStart) onStart([&client, &cancelled] { cancelled = true, client.stop(); });
    const bool ok = !cancelled && client.send(req, res, err);
    // Withdraws the routine before its locals die. In the worker this takes mutex_, which the
    // destructor holds while cancelling, so no cancel is still running afterwards.
    if (onStart) onStart({});
    // An answer that was complete before the cancel took effect is still returned. This test and
    // the next precede the general one because both cases also make send fail, and would otherwise
    // get a misleading message.
    if (cancelled && !ok) return answer.error = "the call was broken off", answer;
    if (tooLong) return answer.error = "the board's answer was too long", answer;
    if (!ok) {
        answer.error = err == httplib::Error::Connection ? "the board was not reached"
                       : err == httplib::Error::Read    ? "the board did not answer in time"
                                                        : "the board could not be reached (" + httplib::to_string(err) + ")";
        return answer;
    }
    answer.status = res.status;
    answer.body = std::move(body);
    return answer;
}

#else

bool boardClientBuilt() { return false; }
bool boardHttpsBuilt() { return false; }

// `onStart` is never called here, as there is nothing to break off; the answer still carries its
// tag, so the caller can match it to its call.
BoardAnswer callBoard(const BoardCall& call, const std::function<void(std::function<void()>)>&) {
    BoardAnswer answer;
    answer.tag = call.tag;
    answer.error = "this build cannot reach boards";
    return answer;
}

#endif

// Waiting calls are dropped without an answer. If no call was ever sent there is no thread, and
// both the loop and the join are skipped.
BoardClient::~BoardClient() {
    std::unique_lock lock(mutex_);
    stop_ = true;
    waiting_.clear();
    wake_.notify_all();
    // A call between being taken up and being under way cannot be broken off yet: keep
    // breaking off until the worker has gone, so closing the game never waits for an answer.
    while (worker_.joinable() && !workerGone_) {
        if (cancel_) cancel_();
        // The wait releases mutex_, which the worker needs to withdraw its cancel routine, file
        // its answer and see `stop_`.
        idle_.wait_for(lock, kCancelRetry);
    }
    lock.unlock();
    if (worker_.joinable()) worker_.join();
}

bool BoardClient::send(BoardCall call) {
    {
        std::lock_guard lock(mutex_);
        // The call in flight has left the queue and does not count here, so pending() can reach
        // kMaxWaiting + 1.
        if (waiting_.size() >= kMaxWaiting) return false;
        waiting_.push_back(std::move(call));
        ++busy_;
        // Started under the lock, the new thread cannot look at the queue until this block ends,
        // and then finds the call already there.
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
    return true;
}

std::vector<BoardAnswer> BoardClient::take() {
    std::lock_guard lock(mutex_);
    return std::exchange(answers_, {});
}

bool BoardClient::waitIdle(std::chrono::milliseconds most) {
    std::unique_lock lock(mutex_);
    // False means the time ran out with calls still unanswered.
    return idle_.wait_for(lock, most, [this] { return busy_ == 0; });
}

std::size_t BoardClient::pending() const {
    std::lock_guard lock(mutex_);
    return busy_;
}

void BoardClient::work() {
    for (;;) {
        BoardCall call;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
            // Tested before the queue is read, so closing never begins another call.
            if (stop_) {
                workerGone_ = true;
                idle_.notify_all();
                return;
            }
            call = std::move(waiting_.front());
            waiting_.pop_front();
        }
        // Made without mutex_, so send, take and pending do not wait for the network.
        BoardAnswer answer = callBoard(call, [this](std::function<void()> cancel) {
            std::lock_guard lock(mutex_);
            cancel_ = std::move(cancel);
            // Closing may have begun after this call left the queue; cancelling here stops it
            // before it is sent. The routine does not take mutex_ itself, so calling it under the
            // lock cannot deadlock.
            if (stop_ && cancel_) cancel_();
        });
        {
            std::lock_guard lock(mutex_);
            // Filing the answer and lowering the count under one lock means that whoever sees
            // `busy_` at 0 can already take every answer.
            answers_.push_back(std::move(answer));
            --busy_;
        }
        idle_.notify_all();
    }
}

}  // namespace orb
