#pragma once
// The boards' database: the players (a name and a slow hash of its secret, never the secret)
// and every accepted run with its replay. Two kinds stand behind one small interface: one
// SQLite file (the embedded default) and a PostgreSQL database (for several server processes
// side by side). Either carries its schema's version and is brought up to date step by step
// when opened; every statement is prepared with bound values; a run goes in as one
// transaction, so a kill mid-upload leaves either the whole run or nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// What insertRun found: the run stored, or the name's hash not the one the caller checked
// (claimed or changed in the meantime: `hash` is the one there now, "" for no player).
struct InsertResult {
    enum Kind { stored, otherHash, failed } kind = failed;
    long long id = 0;
    long long rank = 0;
    std::string hash;
    std::string error;
};

struct SecretCheck {
    bool fits = false;  // the name is free, or the secret is its own
    std::string hash;   // the name's hash that matched; "" for a free name
    bool failed = false;  // the database could not be read
};

class BoardStore {
public:
    // Opens (or creates) the database `target` names and migrates its schema: a
    // postgresql:// (or postgres://) address, else an SQLite file. nullptr with `error` set
    // (without any password the address holds) on failure.
    static std::unique_ptr<BoardStore> open(const std::string& target, std::string& error);
    virtual ~BoardStore() = default;
    BoardStore(const BoardStore&) = delete;
    BoardStore& operator=(const BoardStore&) = delete;

    // Whether `secret` belongs to `name` (true also for a name nobody has claimed yet).
    SecretCheck checkSecret(const std::string& name, const std::string& secret);
    // Stores the run, claiming its name for its secret when the name is new. `checked` is
    // checkSecret's answer for the run's name and secret: the slow hash is not computed
    // twice when the name's hash is still the one that matched.
    StoreResult store(const NewRun& run, const SecretCheck& checked);

    // The storage itself; each call is safe from any thread.
    // The name's secret hash (names compare without regard to letter case); nullopt if the
    // name is free, "failed" set when the database could not be read.
    virtual std::optional<std::string> secretHash(const std::string& name, bool& failed) = 0;
    // In one transaction: the player (made with `newHash` when the name is free and
    // `expectedHash` is ""), the run and its rank; otherHash when the name's hash is not
    // `expectedHash`.
    virtual InsertResult insertRun(const NewRun& run, const std::string& expectedHash, const std::string& newHash) = 0;
    // Each player's best run on `board`, best first (time, then deaths, then the earlier run).
    virtual std::vector<BoardEntry> board(const std::string& board, int limit) = 0;
    // The replay text of run `id`.
    virtual std::optional<std::string> replay(long long id) = 0;

    static constexpr int kSchemaVersion = 2;

protected:
    BoardStore() = default;
};

// Whether `target` names a PostgreSQL database rather than an SQLite file.
bool isPostgresTarget(const std::string& target);
// `target` fit to show or log: a PostgreSQL address's password replaced by "***".
std::string redactedTarget(const std::string& target);

std::unique_ptr<BoardStore> openSqliteStore(const std::string& path, std::string& error);
// nullptr with "built without PostgreSQL" where libpq was not found at build time.
std::unique_ptr<BoardStore> openPostgresStore(const std::string& address, std::string& error);

// A slow, salted hash of `secret` (libsodium's Argon2id string form); "" if it cannot be made.
std::string hashSecret(const std::string& secret);
bool secretMatches(const std::string& hash, const std::string& secret);

}  // namespace orb::boards
