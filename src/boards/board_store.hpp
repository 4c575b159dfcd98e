#pragma once
// The boards' database: one SQLite file holding the players (a name and a slow hash of its
// secret, never the secret) and every accepted run with its replay. The schema carries its
// version and is brought up to date step by step when the file is opened; every statement
// is prepared with bound values; a run goes in as one transaction, so a kill mid-upload
// leaves either the whole run or nothing.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace orb::boards {

struct BoardEntry {
    long long id = 0;  // the replay id (GET /runs/ID)
    std::string name;
    double time = 0;  // frames
    long long deaths = 0;
    long long created = 0;  // seconds since 1970 (UTC)
};

struct NewRun {
    std::string board;  // a room name, or "speedrun"
    std::string name;
    std::string secret;  // checked against the name's hash, or the hash made for a new name
    double time = 0;
    long long deaths = 0;
    long long frames = 0;
    std::string build;
    std::string replay;  // the file's text as uploaded
};

enum class StoreOutcome { stored, wrongSecret, failed };

struct StoreResult {
    StoreOutcome outcome = StoreOutcome::failed;
    long long id = 0;
    long long rank = 0;  // 1 for the best on its board, counting each player's best run once
    std::string error;
};

class BoardStore {
public:
    // Opens (or creates) the file and migrates its schema; nullptr with `error` set on failure.
    static std::unique_ptr<BoardStore> open(const std::string& path, std::string& error);
    ~BoardStore();
    BoardStore(const BoardStore&) = delete;
    BoardStore& operator=(const BoardStore&) = delete;

    // Whether `secret` belongs to `name`: true also for a name nobody has claimed yet.
    bool secretFits(const std::string& name, const std::string& secret);
    // Stores the run, claiming its name for its secret when the name is new.
    StoreResult store(const NewRun& run);
    // Each player's best run on `board`, best first (time, then deaths, then the earlier run).
    std::vector<BoardEntry> board(const std::string& board, int limit);
    // The boards that hold at least one run.
    std::vector<std::string> boards();
    // The replay text of run `id`.
    std::optional<std::string> replay(long long id);

    static constexpr int kSchemaVersion = 1;

private:
    explicit BoardStore(sqlite3* db) : db_(db) {}
    bool migrate(std::string& error);
    std::optional<std::string> secretHash(const std::string& name);

    sqlite3* db_;
    std::mutex mutex_;  // one connection, one statement at a time
};

// A slow, salted hash of `secret` (libsodium's Argon2id string form); "" if it cannot be made.
std::string hashSecret(const std::string& secret);
bool secretMatches(const std::string& hash, const std::string& secret);

}  // namespace orb::boards
