// The boards in one SQLite file: the embedded default, `orbivane-boards --db boards.sqlite`.
#include "boards/board_store.hpp"

#include <sqlite3.h>

#include <ctime>
#include <mutex>

namespace orb::boards {

namespace {

// One prepared statement, finalized when it goes.
class Statement {
public:
    // A failed prepare leaves st_ null and ok_ false; bind and step test ok_ first, so such a
    // statement is never run.
    Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) == SQLITE_OK; }
    // Finalizing a null handle does nothing, so a statement that failed to prepare needs no
    // special case.
    ~Statement() { sqlite3_finalize(st_); }
    // A copy would finalize the same handle a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return ok_; }
    // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go
    // before the step, and the explicit length keeps any zero bytes. The first failure sticks in
    // ok_, so a chain of binds needs only one check at its end.
    Statement& bind(int i, const std::string& s) {
        ok_ = ok_ && sqlite3_bind_text(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    Statement& bind(int i, long long v) {
        ok_ = ok_ && sqlite3_bind_int64(st_, i, v) == SQLITE_OK;
        return *this;
    }
    Statement& bind(int i, double v) {
        ok_ = ok_ && sqlite3_bind_double(st_, i, v) == SQLITE_OK;
        return *this;
    }
    // True while there is a row; a failed step sets ok() to false.
    bool step() {
        // False means either no more rows or a failure; callers ask ok() to tell the two apart.
        if (!ok_) return false;
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) ok_ = false;
        return false;
    }
    // Columns count from 0, unlike parameters, and hold values only after a step() that returned
    // true.
    long long integer(int col) { return sqlite3_column_int64(st_, col); }
    double real(int col) { return sqlite3_column_double(st_, col); }
    std::string text(int col) {
        // Read as a blob so that the bytes come back unconverted; SQLite gives a null pointer for
        // NULL and for a zero-length blob, and both become an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_blob(st_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st_, col))) : std::string();
    }

private:
    sqlite3_stmt* st_ = nullptr;
    bool ok_ = false;
};

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Each step brings the schema from its index to the next version.
constexpr const char* kMigrations[] = {
    // 0 -> 1: players and their runs.
    "CREATE TABLE players (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE COLLATE NOCASE,"
    " secret_hash TEXT NOT NULL, created INTEGER NOT NULL);"
    "CREATE TABLE runs (id INTEGER PRIMARY KEY, board TEXT NOT NULL,"
    " player INTEGER NOT NULL REFERENCES players(id), time REAL NOT NULL, deaths INTEGER NOT NULL,"
    " frames INTEGER NOT NULL, build TEXT NOT NULL, created INTEGER NOT NULL, replay BLOB NOT NULL);"
    "CREATE INDEX runs_by_board ON runs (board, time, deaths, id);",
    // 1 -> 2: each player's best run on each board, kept as runs come in, so that reading a
    // board walks its first entries instead of every run it ever took.
    "CREATE TABLE bests (board TEXT NOT NULL, player INTEGER NOT NULL REFERENCES players(id),"
    " run INTEGER NOT NULL REFERENCES runs(id), time REAL NOT NULL, deaths INTEGER NOT NULL,"
    " PRIMARY KEY (board, player));"
    "CREATE INDEX bests_by_rank ON bests (board, time, deaths, run);"
    "INSERT INTO bests (board, player, run, time, deaths) SELECT board, player, id, time, deaths FROM"
    " (SELECT board, player, id, time, deaths,"
    "  ROW_NUMBER() OVER (PARTITION BY board, player ORDER BY time, deaths, id) AS n FROM runs) WHERE n = 1;",
};
// Adding a migration means raising kSchemaVersion with it: the loop in migrate uses the version as
// the index into this table.
static_assert(std::size(kMigrations) == BoardStore::kSchemaVersion);

long long now() { return static_cast<long long>(std::time(nullptr)); }

// One SQLite file in write-ahead-log mode, one connection used by one statement at a time.
class SqliteStore final : public BoardStore {
public:
    // Takes ownership of the connection, which the destructor closes.
    explicit SqliteStore(sqlite3* db) : db_(db) {}
    ~SqliteStore() override { sqlite3_close(db_); }

    bool migrate(std::string& error);
    std::optional<std::string> secretHash(const std::string& name, bool& failed) override;
    InsertResult insertRun(const NewRun& run, const std::string& expectedHash, const std::string& newHash) override;
    std::vector<BoardEntry> board(const std::string& board, int limit) override;
    std::optional<std::string> replay(long long id) override;

private:
    sqlite3* db_;
    // Held for a whole operation, since the error message and the last inserted id belong to the
    // connection and another thread's statement would replace them.
    std::mutex mutex_;
};

// Brings the file up to kSchemaVersion in a single transaction, so a failure halfway leaves the
// old schema. A file at version 1 runs only kMigrations[1] and ends at 2. It takes no lock, so it
// has to run before the store is shared.
bool SqliteStore::migrate(std::string& error) {
    // IMMEDIATE takes the write lock before the version is read, so two servers starting on one
    // file cannot both apply the same step.
    if (!exec(db_, "BEGIN IMMEDIATE")) return error = sqlite3_errmsg(db_), false;
    long long version = 0;
    bool ok = exec(db_, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    if (ok) {
        Statement q(db_, "SELECT version FROM schema_version");
        // An empty table means version 0; the row is inserted because the UPDATE below needs one
        // to change.
        if (q.step()) version = q.integer(0);
        else if (q.ok()) ok = exec(db_, "INSERT INTO schema_version VALUES (0)");
        ok = ok && q.ok();
    }
    if (ok && version > kSchemaVersion) {
        exec(db_, "ROLLBACK");
        return error = "the database is of a newer schema (" + std::to_string(version) + ") than this server knows",
               false;
    }
    for (long long v = version; ok && v < kSchemaVersion; ++v) {
        ok = exec(db_, kMigrations[v]);
        Statement set(db_, "UPDATE schema_version SET version = ?");
        set.bind(1, v + 1).step();
        ok = ok && set.ok();
    }
    if (!ok || !exec(db_, "COMMIT")) {
        error = sqlite3_errmsg(db_);
        exec(db_, "ROLLBACK");
        return false;
    }
    return true;
}

// Names compare without regard to ASCII case, by the column's NOCASE collation. `failed` is
// written only when no row was found, and tells a missing player from a failed query.
std::optional<std::string> SqliteStore::secretHash(const std::string& name, bool& failed) {
    std::lock_guard lock(mutex_);
    Statement q(db_, "SELECT secret_hash FROM players WHERE name = ?");
    q.bind(1, name);
    if (q.step()) return q.text(0);
    failed = !q.ok();
    return std::nullopt;
}

// Stores a run, adding its player if new, and ranks it, all in one transaction. The hash is read
// again here and compared with expectedHash, so a name claimed since the caller looked is noticed
// before anything is written.
InsertResult SqliteStore::insertRun(const NewRun& run, const std::string& expectedHash, const std::string& newHash) {
    InsertResult result;
    std::lock_guard lock(mutex_);
    auto fail = [&] {
        // The message is read before the rollback, which would replace it.
        result.error = sqlite3_errmsg(db_);
        exec(db_, "ROLLBACK");
        return result;
    };
    if (!exec(db_, "BEGIN IMMEDIATE")) return result.error = sqlite3_errmsg(db_), result;
    long long player = 0;
    {
        Statement q(db_, "SELECT id, secret_hash FROM players WHERE name = ?");
        q.bind(1, run.name);
        if (q.step()) {
            player = q.integer(0);
            result.hash = q.text(1);
        } else if (!q.ok()) {
            return fail();
        }
    }
    // result.hash now carries the stored hash, so the caller can see what it differs from.
    if (result.hash != expectedHash) {
        exec(db_, "ROLLBACK");
        return result.kind = InsertResult::otherHash, result;
    }
    // SQLite numbers these rows from 1, so 0 stands for a name without a row. newHash is used only
    // here; an existing player keeps the stored one.
    if (player == 0) {
        Statement add(db_, "INSERT INTO players (name, secret_hash, created) VALUES (?, ?, ?)");
        add.bind(1, run.name).bind(2, newHash).bind(3, now()).step();
        if (!add.ok()) return fail();
        player = sqlite3_last_insert_rowid(db_);
    }
    {
        Statement add(db_,
                      "INSERT INTO runs (board, player, time, deaths, frames, build, created, replay)"
                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        add.bind(1, run.board).bind(2, player).bind(3, run.time).bind(4, run.deaths).bind(5, run.frames);
        add.bind(6, run.build).bind(7, now()).bind(8, run.replay).step();
        if (!add.ok()) return fail();
        result.id = sqlite3_last_insert_rowid(db_);
    }
    {
        // A later run takes the player's place only when it is better: on a tie the earlier stays.
        Statement best(db_,
                       "INSERT INTO bests (board, player, run, time, deaths) VALUES (?1, ?2, ?5, ?3, ?4)"
                       " ON CONFLICT (board, player) DO UPDATE SET run = excluded.run, time = excluded.time,"
                       " deaths = excluded.deaths WHERE excluded.time < bests.time OR"
                       " (excluded.time = bests.time AND excluded.deaths < bests.deaths)");
        // The numbered parameters let the id bound fifth fill the third column. With a best of
        // 12.5 and 3 deaths, a run of 12.5 and 2 deaths replaces it, while another 12.5 and 3
        // changes nothing.
        best.bind(1, run.board).bind(2, player).bind(3, run.time).bind(4, run.deaths).bind(5, result.id).step();
        if (!best.ok()) return fail();
    }
    {
        // The players with a better best than this run, the earlier run first on a tie.
        Statement q(db_,
                    "SELECT COUNT(*) FROM bests WHERE board = ?1 AND player <> ?2 AND"
                    " (time < ?3 OR (time = ?3 AND (deaths < ?4 OR (deaths = ?4 AND run < ?5))))");
        q.bind(1, run.board).bind(2, player).bind(3, run.time).bind(4, run.deaths).bind(5, result.id);
        // COUNT yields a row even when nothing matches, so no row here means failure.
        if (!q.step()) return fail();
        // The rank is this run's own, even when the player has a better one, which the query
        // leaves out. Others' bests of 10, 11 and 12 put a later run of 11 with equal deaths at 3.
        result.rank = q.integer(0) + 1;
    }
    if (!exec(db_, "COMMIT")) return fail();
    // Set only after the commit, so a run is not reported as stored before it is.
    result.kind = InsertResult::stored;
    return result;
}

// The primary key of bests allows one row per player and board, so no player appears twice.
std::vector<BoardEntry> SqliteStore::board(const std::string& board, int limit) {
    std::lock_guard lock(mutex_);
    Statement q(db_,
                "SELECT r.id, p.name, r.time, r.deaths, r.created FROM bests AS b"
                " JOIN runs AS r ON r.id = b.run JOIN players AS p ON p.id = b.player"
                " WHERE b.board = ? ORDER BY b.time, b.deaths, b.run LIMIT ?");
    // The cast is needed: a plain int converts equally well to long long and double, making the
    // call ambiguous.
    q.bind(1, board).bind(2, static_cast<long long>(limit));
    std::vector<BoardEntry> out;
    while (q.step()) out.push_back({q.integer(0), q.text(1), q.real(2), q.integer(3), q.integer(4)});
    return out;
}

std::optional<std::string> SqliteStore::replay(long long id) {
    std::lock_guard lock(mutex_);
    Statement q(db_, "SELECT replay FROM runs WHERE id = ?");
    q.bind(1, id);
    if (q.step()) return q.text(0);
    return std::nullopt;
}

}  // namespace

std::unique_ptr<BoardStore> openSqliteStore(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle that holds the message and must be closed;
        // it is null only when memory ran out.
        error = path + ": " + (db ? sqlite3_errmsg(db) : "cannot open");
        sqlite3_close(db);
        return nullptr;
    }
    // From here the store owns db, so the error returns below close it through the destructor.
    auto store = std::make_unique<SqliteStore>(db);
    sqlite3_busy_timeout(db, 5000);
    // The write-ahead log keeps readers going while a run is written, and a synced commit
    // means an answered upload is on disk.
    if (!exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;"))
        return error = path + ": " + sqlite3_errmsg(db), nullptr;
    if (!store->migrate(error)) return error = path + ": " + error, nullptr;
    return store;
}

}  // namespace orb::boards
