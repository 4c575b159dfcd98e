// boards_load: puts a running board server under load and says how much it held.
//
//   boards_load --port N [--host ADDRESS] [--seconds S] [--clients C] reads
//   boards_load --port N ... --replay FILE [--names PREFIX] [--uploads N] uploads [--check]
//
// "reads" asks for a board (GET /boards/ROOM, ROOM from the replay or level1) over and over
// from C clients, each on its own kept-alive connection, for S seconds. "uploads" posts FILE
// (a replay the server will verify) from C clients, each upload under a name of its own
// (PREFIX, the client, a count), for S seconds or until N uploads in all. It prints one line:
// the answers a second, and how many were refused or failed. The server must be started
// with rate limits above the load (--reads-per-second, --uploads-per-minute), or most of it is
// refused (429), which this tool counts apart.
//
// --check, after uploads: every accepted upload must be listed on its board exactly once under
// its name and id, and its replay must come back byte for byte; nothing else may be listed
// under the tool's names. Exit status 1 when it is not so (or nothing was accepted).
#include <httplib.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

struct Options {
    std::string host = "127.0.0.1";
    int port = 0;
    double seconds = 10;
    int clients = 8;
    long long maxUploads = 0;  // 0: no bound but the time
    std::string replayPath, names = "load", mode;
    bool check = false;
};

bool number(std::string_view s, long long lo, long long hi, long long& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= lo && out <= hi;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        long long n = 0;
        if (a == "reads" || a == "uploads") o.mode = a;
        else if (a == "--check") o.check = true;
        else if (i + 1 >= argc) return false;
        else if (a == "--host") o.host = argv[++i];
        else if (a == "--port" && number(argv[++i], 1, 65535, n)) o.port = static_cast<int>(n);
        else if (a == "--seconds" && number(argv[++i], 1, 3600, n)) o.seconds = static_cast<double>(n);
        else if (a == "--clients" && number(argv[++i], 1, 256, n)) o.clients = static_cast<int>(n);
        else if (a == "--uploads" && number(argv[++i], 1, 1'000'000, n)) o.maxUploads = n;
        else if (a == "--replay") o.replayPath = argv[++i];
        else if (a == "--names") o.names = argv[++i];
        else return false;
    }
    // A name is at most 16 characters: the prefix leaves room for the client and the count.
    return o.port != 0 && !o.mode.empty() && o.names.size() <= 6 && (o.mode == "reads" || !o.replayPath.empty());
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The room a replay is of ("room NAME" in its header), or level1.
std::string roomOf(const std::string& replay) {
    const auto at = replay.find("\nroom ");
    if (at == std::string::npos) return "level1";
    const auto end = replay.find('\n', at + 6);
    return replay.substr(at + 6, end == std::string::npos ? std::string::npos : end - at - 6);
}

std::string field(const std::string& json, const std::string& key, std::size_t from = 0) {
    const std::string k = "\"" + key + "\":";
    const auto at = json.find(k, from);
    if (at == std::string::npos) return "";
    auto start = at + k.size();
    if (json[start] == '"') return json.substr(start + 1, json.find('"', start + 1) - start - 1);
    return json.substr(start, json.find_first_of(",}", start) - start);
}

struct Tally {
    std::atomic<long long> ok{0}, refused{0}, failed{0};
    std::mutex mutex;
    std::map<std::string, std::string> accepted;  // name -> id
};

std::unique_ptr<httplib::Client> client(const Options& o) {
    auto c = std::make_unique<httplib::Client>(o.host, o.port);
    c->set_keep_alive(true);
    c->set_tcp_nodelay(true);
    c->set_connection_timeout(5, 0);
    c->set_read_timeout(120, 0);
    return c;
}

void readLoop(const Options& o, const std::string& path, std::chrono::steady_clock::time_point end, Tally& t) {
    auto c = client(o);
    while (std::chrono::steady_clock::now() < end) {
        const auto r = c->Get(path.c_str());
        if (!r) ++t.failed;
        else if (r->status == 200) ++t.ok;
        else ++t.refused;
    }
}

void uploadLoop(const Options& o, int who, const std::string& replay, std::chrono::steady_clock::time_point end,
                std::atomic<long long>& budget, Tally& t) {
    auto c = client(o);
    for (long long n = 0; std::chrono::steady_clock::now() < end && budget-- > 0; ++n) {
        const std::string name = o.names + std::to_string(who) + "x" + std::to_string(n);
        // A secret of its own for each name, of the length the game makes.
        const std::string secret = "load-secret-" + name + "-0123456789abcdef";
        const httplib::Headers h = {{"X-Orbivane-Name", name}, {"X-Orbivane-Secret", secret}};
        const auto r = c->Post("/runs", h, replay, "text/plain");
        if (!r) {
            ++t.failed;
            std::fprintf(stderr, "boards_load: %s got no answer: %s\n", name.c_str(), httplib::to_string(r.error()).c_str());
        } else if (r->status == 201) {
            ++t.ok;
            std::lock_guard lock(t.mutex);
            t.accepted[name] = field(r->body, "id");
        } else {
            ++t.refused;
            if (r->status != 429 && r->status != 503)
                std::fprintf(stderr, "boards_load: %s refused (%d): %s\n", name.c_str(), r->status, r->body.c_str());
        }
    }
}

// Every accepted run listed once with its id, its replay whole; no other run of ours listed.
bool checkBoard(const Options& o, const std::string& replay, const Tally& t) {
    // A board lists its first 100 players.
    if (t.accepted.size() > 100) return std::fprintf(stderr, "boards_load: too many uploads to check\n"), false;
    auto c = client(o);
    const std::string room = roomOf(replay);
    const auto board = c->Get(("/boards/" + room).c_str());
    if (!board || board->status != 200) return std::fprintf(stderr, "boards_load: cannot read the board\n"), false;
    std::map<std::string, int> seen;
    bool ok = true;
    for (auto at = board->body.find("{\"rank\""); at != std::string::npos; at = board->body.find("{\"rank\"", at + 1)) {
        const std::string name = field(board->body, "name", at), id = field(board->body, "id", at);
        if (name.rfind(o.names, 0) != 0) continue;
        ++seen[name];
        const auto it = t.accepted.find(name);
        if (it == t.accepted.end() || it->second != id) {
            std::fprintf(stderr, "boards_load: %s (run %s) is listed but was not accepted so\n", name.c_str(), id.c_str());
            ok = false;
        }
    }
    for (const auto& [name, id] : t.accepted) {
        if (seen[name] != 1) {
            std::fprintf(stderr, "boards_load: %s (run %s) is listed %d times\n", name.c_str(), id.c_str(), seen[name]);
            ok = false;
        }
        const auto back = c->Get(("/runs/" + id).c_str());
        if (!back || back->status != 200 || back->body != replay) {
            std::fprintf(stderr, "boards_load: run %s does not come back whole\n", id.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: boards_load --port N [--host ADDRESS] [--seconds S] [--clients C] reads\n"
                     "       boards_load --port N ... --replay FILE [--names PREFIX (at most 6)] [--uploads N]"
                     " uploads [--check]\n");
        return 2;
    }
    const std::string replay = o.replayPath.empty() ? std::string() : slurp(o.replayPath);
    if (!o.replayPath.empty() && replay.empty())
        return std::fprintf(stderr, "boards_load: cannot read %s\n", o.replayPath.c_str()), 2;

    Tally t;
    std::atomic<long long> budget{o.maxUploads > 0 ? o.maxUploads : (1LL << 62)};
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(o.seconds));
    const std::string boardPath = "/boards/" + (replay.empty() ? std::string("level1") : roomOf(replay));
    std::vector<std::thread> clients;
    for (int i = 0; i < o.clients; ++i) {
        if (o.mode == "reads") clients.emplace_back([&] { readLoop(o, boardPath, end, t); });
        else clients.emplace_back([&, i] { uploadLoop(o, i, replay, end, budget, t); });
    }
    for (std::thread& c : clients) c.join();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %lld answered in %.1f s: %.1f a second; %lld refused, %lld failed (%d clients)\n",
                o.mode.c_str(), t.ok.load(), took, static_cast<double>(t.ok.load()) / took, t.refused.load(),
                t.failed.load(), o.clients);
    if (!o.check) return 0;
    if (o.mode != "uploads" || t.accepted.empty()) return std::fprintf(stderr, "boards_load: nothing to check\n"), 1;
    return checkBoard(o, replay, t) ? 0 : 1;
}
