#pragma once
// The client of an online board (docs/BOARDS.md): HTTP calls made on a worker thread of its
// own, so no frame ever waits on the network. The game hands a call over and picks the answer
// up in a later frame; nothing here knows what the calls mean.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace orb {

// A board's address as the player wrote it: http:// or https://, a host, an optional port and
// an optional path the board's API sits under.
struct BoardAddress {
    bool https = false;
    std::string host;  // as written; an IPv6 address keeps its brackets
    int port = 0;
    std::string base;  // the path prefix, no trailing slash ("" for the root)
    bool loopback = false;  // localhost, 127.x.x.x or [::1]
    // "scheme://host:port", what the HTTP library connects to.
    std::string origin() const;
};

// Reads an address, or nullopt with `why` set (another scheme, no host, a bad port, a user
// name or password in it, spaces or control characters, a query or fragment).
std::optional<BoardAddress> parseBoardAddress(std::string_view text, std::string& why);

// Whether this build can reach boards at all, and over https.
bool boardClientBuilt();
bool boardHttpsBuilt();

struct BoardCall {
    int tag = 0;  // the caller's own number, handed back with the answer
    bool post = false;
    BoardAddress to;
    std::string path;  // under the address's base, starting with '/'
    std::string body;  // of a POST
    std::vector<std::pair<std::string, std::string>> headers;
    std::size_t maxAnswerBytes = 64 * 1024;  // a longer answer is cut off and counts as none
};

struct BoardAnswer {
    int tag = 0;
    int status = 0;     // the HTTP status; 0 when no answer came
    std::string body;   // the answer's body when one came
    std::string error;  // why no answer came (the server was not reached, timed out, too long)
};

class BoardClient {
public:
    static constexpr std::size_t kMaxWaiting = 64;  // calls waiting for the worker
    static constexpr std::chrono::seconds kConnectTimeout{5};
    // An upload is answered after the server has re-played the run.
    static constexpr std::chrono::seconds kAnswerTimeout{120};
    // How often closing breaks off a call that was not yet under way.
    static constexpr std::chrono::milliseconds kCancelRetry{10};

    BoardClient() = default;
    ~BoardClient();
    BoardClient(const BoardClient&) = delete;
    BoardClient& operator=(const BoardClient&) = delete;

    // Hands a call to the worker (started on the first call). False, and nothing sent, when
    // too many are waiting.
    bool send(BoardCall call);
    // The answers that have come in since the last take, in the order they came.
    std::vector<BoardAnswer> take();
    // Waits until every call handed over has its answer, at most `most`: only headless runs,
    // which play each frame as soon as the last is done, wait so that they stay repeatable.
    bool waitIdle(std::chrono::milliseconds most);
    // Calls handed over and not yet answered.
    std::size_t pending() const;

private:
    void work();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<BoardCall> waiting_;
    std::vector<BoardAnswer> answers_;
    std::size_t busy_ = 0;  // calls handed over, not yet answered
    bool stop_ = false;
    bool workerGone_ = false;  // the worker has seen stop_ and returned
    std::function<void()> cancel_;  // breaks off the call in flight, so the game never waits at exit
    std::thread worker_;
};

// Makes one call and waits for its answer (the worker's own step; tests call it directly).
// `onStart`, if given, receives a routine that breaks the call off from another thread.
BoardAnswer callBoard(const BoardCall& call, const std::function<void(std::function<void()>)>& onStart = {});

}  // namespace orb
