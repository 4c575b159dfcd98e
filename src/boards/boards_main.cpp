// orbivane-boards: an open board server that lists a run only once the game's own code has
// re-played it to the same end. See docs/BOARDS.md for running it, its API and its limits.
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <semaphore>
#include <string>
#include <thread>

#include "boards/board_names.hpp"
#include "boards/board_page.hpp"
#include "boards/board_store.hpp"
#include "boards/rate_limit.hpp"
#include "boards/run_check.hpp"
#include "engine/json_writer.hpp"
#include "game/speedrun/replay_file.hpp"
#include "game/modes/time_text.hpp"

namespace orb::boards {

namespace {

// The largest upload taken by default: far beyond the input of an hour's run.
constexpr std::size_t kDefaultMaxUploadBytes = std::size_t{1} << 20;
// The longest run taken by default: an hour at 60 frames a second.
constexpr long long kDefaultMaxFrames = 60LL * 60 * 60;
// The JSON answer for one board lists up to this many entries; the front page, which shows every
// known board at once, takes the shorter limit below.
constexpr int kBoardListLimit = 100;
constexpr int kPageListLimit = 20;

// Built once in main and only read afterwards. Server holds a reference to it rather than a copy,
// so it must outlive the server.
struct Settings {
    std::string db = "boards.sqlite";
    std::string host = "127.0.0.1";
    // 0 asks the system for a free port; serve then reports the one it got on stderr and in
    // portFile, if one is named.
    int port = 8080;
    std::string portFile;
    std::size_t maxUploadBytes = kDefaultMaxUploadBytes;
    long long maxFrames = kDefaultMaxFrames;
    double uploadsPerMinute = 10;
    double readsPerSecond = 50;
    CheckLimits check;
    int checksAtOnce = 0;  // 0: one a core
    int threads = 0;       // requests served at once; 0: the HTTP library's own choice
    // Set by --check-run, the one option without a value. main then runs runCheckChild and never
    // opens the database or a socket.
    bool checkRun = false;
};

void usage() {
    std::fprintf(stderr,
                 "usage: orbivane-boards [--db FILE|postgresql://...] [--host ADDRESS] [--port N] [--port-file FILE]\n"
                 "                       [--max-upload-bytes N] [--max-frames N] [--uploads-per-minute N]\n"
                 "                       [--reads-per-second N] [--check-cpu-seconds N] [--check-wall-seconds N]\n"
                 "                       [--check-memory-mb N] [--checks-at-once N] [--threads N]\n");
}

// Reads the whole text as one decimal number in lo..hi. Comparing `end` with the end of the text
// turns down trailing characters, so "80x" fails, as do "" and a number too big for long long.
// `out` may already hold an out-of-range value when this returns false, so use it only on true.
bool number(const char* text, long long lo, long long hi, long long& out) {
    const std::string_view s(text);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= lo && out <= hi;
}

// Returns false on an unknown option, a missing value or a bad one, and `s` may then be partly
// filled in. When an option is repeated, the last one wins.
bool parseSettings(int argc, char** argv, Settings& s) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check-run") {
            s.checkRun = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        long long n = 0;
        // Each numeric branch tests the name and the value together, so a known name with a bad
        // value falls through to the final else: "--port 70000" matches no branch and is refused.
        // The units change here too: wall seconds become milliseconds, and megabytes become bytes
        // by a shift of 20 bits, so 64 gives 67108864.
        if (a == "--db") s.db = v;
        else if (a == "--host") s.host = v;
        else if (a == "--port-file") s.portFile = v;
        else if (a == "--port" && number(v, 0, 65535, n)) s.port = static_cast<int>(n);
        else if (a == "--max-upload-bytes" && number(v, 1, static_cast<long long>(kMaxReplayBytes), n))
            s.maxUploadBytes = static_cast<std::size_t>(n);
        else if (a == "--max-frames" && number(v, 1, kReplayMaxFrames, n)) s.maxFrames = n;
        else if (a == "--uploads-per-minute" && number(v, 1, 1'000'000, n)) s.uploadsPerMinute = static_cast<double>(n);
        else if (a == "--reads-per-second" && number(v, 1, 1'000'000, n)) s.readsPerSecond = static_cast<double>(n);
        else if (a == "--check-cpu-seconds" && number(v, 1, 86400, n)) s.check.cpuSeconds = n;
        else if (a == "--check-wall-seconds" && number(v, 1, 86400, n)) s.check.wallMilliseconds = n * 1000;
        else if (a == "--check-memory-mb" && number(v, 64, 1 << 20, n)) s.check.memoryBytes = n << 20;
        else if (a == "--checks-at-once" && number(v, 1, 1024, n)) s.checksAtOnce = static_cast<int>(n);
        else if (a == "--threads" && number(v, 1, 1024, n)) s.threads = static_cast<int>(n);
        else return false;
    }
    return true;
}

void answer(httplib::Response& res, int status, const std::string& json) {
    res.status = status;
    res.set_content(json, "application/json");
}

// Gives every refusal the same shape, {"error": why}. It returns void so that a handler can refuse
// and leave in one return statement.
void refuse(httplib::Response& res, int status, const std::string& why) {
    JsonWriter w;
    w.beginObject();
    w.key("error");
    w.value(why);
    w.endObject();
    answer(res, status, w.str());
}

// The board a verified replay goes on, or "" when its mode has none.
std::string boardOf(const ReplayFile& r) {
    if (r.mode == GameMode::speedrun) return "speedrun";
    // A solo run whose room is itself called "speedrun" is turned away, because that name is the
    // board of the full runs and the two would mix. Other rooms must be on the known list, so an
    // upload cannot bring a new board into being.
    if (r.mode == GameMode::solo && r.solo == SoloMode::solospeedrun && r.room != "speedrun" && isKnownBoard(r.room))
        return r.room;
    return "";
}

// Handlers run at once on the HTTP library's threads and share the store, the two rate limits and
// the semaphore. They capture `this`, so the object must stay in place until the HTTP server has
// stopped.
class Server {
public:
    // RateLimit's first figure is per second: 10 uploads a minute become about 0.167 with 10 as
    // the second figure, and 50 reads a second become 50 and 100. hardware_concurrency may answer
    // 0 when it cannot tell, hence the floor of one check; with none, no upload could ever get a
    // slot.
    Server(const Settings& s, BoardStore& store, std::string self)
        : s_(s),
          store_(store),
          self_(std::move(self)),
          uploads_(s.uploadsPerMinute / 60.0, s.uploadsPerMinute),
          reads_(s.readsPerSecond, s.readsPerSecond * 2),
          checks_(s.checksAtOnce > 0 ? s.checksAtOnce
                                     : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))) {}

    void route(httplib::Server& http) {
        // The library turns away larger bodies itself, before postRun is called; postRun tests the
        // size again against the same setting.
        http.set_payload_max_length(s_.maxUploadBytes);
        // Answers go out at once: on a kept-alive connection, waiting to fill a packet would
        // hold each small answer back until the client's delayed acknowledgement.
        http.set_tcp_nodelay(true);
        http.Post("/runs", [this](const httplib::Request& q, httplib::Response& r) { postRun(q, r); });
        http.Get(R"(/boards/([A-Za-z0-9_]{1,64}))", [this](const httplib::Request& q, httplib::Response& r) {
            if (!read(q, r)) return;
            const std::string board = q.matches[1];
            if (!isKnownBoard(board)) return refuse(r, 404, "there is no board " + board);
            answer(r, 200, boardJson(board, store_.board(board, kBoardListLimit)));
        });
        // At most 18 digits match, so the largest id is 999999999999999999, which fits a long
        // long, and std::stoll below cannot throw.
        http.Get(R"(/runs/([0-9]{1,18}))", [this](const httplib::Request& q, httplib::Response& r) {
            if (!read(q, r)) return;
            const auto replay = store_.replay(std::stoll(q.matches[1]));
            if (!replay) return refuse(r, 404, "there is no such run");
            r.set_content(*replay, "text/plain; charset=utf-8");
        });
        http.Get("/", [this](const httplib::Request& q, httplib::Response& r) {
            if (!read(q, r)) return;
            std::vector<std::pair<std::string, std::vector<BoardEntry>>> boards;
            for (const std::string& b : knownBoards()) boards.emplace_back(b, store_.board(b, kPageListLimit));
            // The page may use inline styles and load nothing else; a script or an image added to
            // boardsPage would be blocked by the browser until this header allows it.
            r.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
            r.set_content(boardsPage(boards), "text/html; charset=utf-8");
        });
        // Tells browsers to keep to the declared content type. This matters most for /runs/ID,
        // which sends back text that a player uploaded.
        http.set_post_routing_handler([](const httplib::Request&, httplib::Response& r) {
            r.set_header("X-Content-Type-Options", "nosniff");
        });
    }

private:
    // On false the 429 answer has already been written, so the caller only has to return.
    bool read(const httplib::Request& q, httplib::Response& r) {
        if (reads_.take(q.remote_addr)) return true;
        refuse(r, 429, "too many requests; try again in a moment");
        return false;
    }

    // The tests run from cheap to costly: rate limit, headers, parsing, build, board and length
    // come first, then the slow secret hash, and last the re-play in a child process. Keep that
    // order when adding a test, so that a hopeless upload is turned away before it costs much.
    void postRun(const httplib::Request& q, httplib::Response& res) {
        if (!uploads_.take(q.remote_addr)) return refuse(res, 429, "too many uploads; try again in a minute");
        const std::string name = q.get_header_value("X-Orbivane-Name");
        const std::string secret = q.get_header_value("X-Orbivane-Secret");
        if (const std::string p = nameProblem(name); !p.empty()) return refuse(res, 400, p);
        if (const std::string p = secretProblem(secret); !p.empty()) return refuse(res, 400, p);
        if (q.body.size() > s_.maxUploadBytes) return refuse(res, 413, "the replay is too large");
        std::string error;
        const auto replay = parseReplayFile(q.body, "upload", error);
        if (!replay) return refuse(res, 400, "not a replay: " + error);
        // The run is judged by re-playing it with this server's own game code, and another build
        // may play the same input differently, so only an exact match goes on.
        if (replay->build != ORBIVANE_VERSION)
            return refuse(res, 422,
                          "the run was recorded by build " + replay->build + "; this board takes runs of build " +
                              ORBIVANE_VERSION);
        const std::string board = boardOf(*replay);
        if (board.empty()) return refuse(res, 422, "only timed single-level attempts and full speedruns have boards");
        if (replay->frames > s_.maxFrames)
            return refuse(res, 413, "the run is longer than " + std::to_string(s_.maxFrames) + " frames");
        // Asked before the re-play so that a wrong secret costs no child process. The answer is
        // kept because store needs the hash that matched.
        const SecretCheck owner = store_.checkSecret(name, secret);
        if (owner.failed) return refuse(res, 503, "the board's database cannot be read; try again shortly");
        if (!owner.fits) return refuse(res, 403, "the name " + name + " belongs to another player");

        // Each upload waits up to five seconds for a re-play slot and holds its request thread
        // meanwhile; after that the client is told to try again.
        if (!checks_.try_acquire_for(std::chrono::seconds(5)))
            return refuse(res, 503, "the board is busy re-playing runs; try again shortly");
        const CheckResult check = checkInChild(self_, q.body, s_.check);
        checks_.release();
        log(q, name, board, check.status == 0 ? "verified" : "refused: " + check.line + check.error);
        // Status 0 means verified and 2 that the re-play itself could not be done, with the reason
        // in `error`. Other values are a verdict against the run, worded in `line`.
        if (check.status == 2) return refuse(res, 422, "the run could not be re-played: " + check.error);
        if (check.status != 0) return refuse(res, 422, check.line);

        // Time and deaths come from the re-play, not from what the upload claims. The body is
        // passed on unchanged, so GET /runs/ID can return the text as it was sent.
        NewRun run{board, name, secret, check.time, static_cast<long long>(check.deaths), replay->frames,
                   replay->build, q.body};
        const StoreResult stored = store_.store(run, owner);
        // The name was free or fitting before the re-play, but someone else may have claimed it
        // while that ran, so ownership can still fail here.
        if (stored.outcome == StoreOutcome::wrongSecret)
            return refuse(res, 403, "the name " + name + " belongs to another player");
        if (stored.outcome != StoreOutcome::stored) {
            // The database's own message goes to the log only; the client gets a general one.
            log(q, name, board, "not stored: " + stored.error);
            return refuse(res, 500, "the run could not be stored");
        }
        JsonWriter w;
        w.beginObject();
        w.key("id");
        w.valueInt(stored.id);
        w.key("board");
        w.value(board);
        w.key("name");
        w.value(name);
        w.key("time");
        w.value(check.time);
        w.key("timeText");
        w.value(timeText(check.time, true));
        w.key("deaths");
        w.valueInt(run.deaths);
        w.key("rank");
        w.valueInt(stored.rank);
        w.endObject();
        answer(res, 201, w.str());
    }

    // One line an upload; the secret never appears.
    static void log(const httplib::Request& q, const std::string& name, const std::string& board,
                    const std::string& outcome) {
        std::fprintf(stderr, "%s upload %s by %s: %s\n", q.remote_addr.c_str(), board.c_str(), name.c_str(),
                     outcome.c_str());
    }

    const Settings& s_;
    BoardStore& store_;
    std::string self_;
    RateLimit uploads_, reads_;
    // The bound of 1024 matches the upper limit of --checks-at-once; a semaphore must not start
    // with more than its bound.
    std::counting_semaphore<1024> checks_;
};

// The chosen port, written whole or not at all (a script waits for the file).
bool writePortFile(const std::string& path, int port) {
    // The temporary file sits beside the target, so the rename stays within one directory and a
    // waiting script sees either no new file or the full number. The inner block closes the stream
    // before the rename.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << port << "\n";
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

int serve(const Settings& s) {
    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) return std::fprintf(stderr, "orbivane-boards: cannot find its own executable\n"), 1;
    std::string error;
    auto store = BoardStore::open(s.db, error);
    if (!store) return std::fprintf(stderr, "orbivane-boards: %s\n", error.c_str()), 1;

    // The stop signals are taken by a thread of their own, which stops the server cleanly;
    // they are blocked before any other thread starts, so none of those takes them.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    // Without this, writing to a connection the client has closed could end the whole process; now
    // the write just fails.
    signal(SIGPIPE, SIG_IGN);

    httplib::Server http;
    if (s.threads > 0) {
        const auto n = static_cast<std::size_t>(s.threads);
        // The library takes the pool it is handed and deletes it when it stops.
        http.new_task_queue = [n] { return new httplib::ThreadPool(n); };
    }
    Server server(s, *store, self);
    server.route(http);
    // Both ways of binding are brought to one result: the port in use, or a negative number on
    // failure.
    const int port = s.port == 0 ? http.bind_to_any_port(s.host) : (http.bind_to_port(s.host, s.port) ? s.port : -1);
    if (port < 0) return std::fprintf(stderr, "orbivane-boards: cannot listen on %s:%d\n", s.host.c_str(), s.port), 1;
    // Written only once the port is bound, so whoever waits for the file can connect to it.
    // Returning here is still simple because the stopper thread has not been started.
    if (!s.portFile.empty() && !writePortFile(s.portFile, port))
        return std::fprintf(stderr, "orbivane-boards: cannot write %s\n", s.portFile.c_str()), 1;
    std::fprintf(stderr, "orbivane-boards: serving %s on http://%s:%d/\n", redactedTarget(s.db).c_str(), s.host.c_str(),
                 port);
    // Uses `stops` and `http` by reference, so it has to be joined before serve returns.
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stops, &sig);
        http.stop();
    });
    http.listen_after_bind();
    // Stopped some other way than by a signal: wake the stopper so it can end.
    if (stopper.joinable()) {
        ::kill(::getpid(), SIGTERM);
        // If the stopper had already taken a signal, the SIGTERM sent above has no taker. It stays
        // pending because it is blocked, and the process still ends normally with 0.
        stopper.join();
    }
    return 0;
}

}  // namespace

}  // namespace orb::boards

// Exit codes: 2 for a bad command line, 1 when the server cannot start, 0 after a clean stop.
int main(int argc, char** argv) {
    orb::boards::Settings s;
    if (!orb::boards::parseSettings(argc, argv, s)) return orb::boards::usage(), 2;
    if (s.checkRun) return orb::boards::runCheckChild();
    return orb::boards::serve(s);
}
