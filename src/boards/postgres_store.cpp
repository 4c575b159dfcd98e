// The boards in a PostgreSQL database (`--db postgresql://...`), for several server processes
// side by side behind a proxy: each process keeps a few connections, every statement is
// prepared on each connection, and a run goes in as one transaction.
#include "boards/board_store.hpp"

#ifdef ORBIVANE_WITH_LIBPQ

#include <libpq-fe.h>

#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string_view>
#include <vector>

namespace orb::boards {

namespace {

// Connections one process keeps open at most; a request waits for a free one.
constexpr std::size_t kMaxConnections = 8;
// Taken by every migrating process, so servers started together migrate one after another.
constexpr const char* kMigrationLock = "727301";

// Entry v takes the schema from version v to v + 1, and migrate runs each entry once per database.
// A change to an entry therefore never reaches databases already past it: append a new step
// instead. The unique index on lower(name) is what makes "Bea" and "bea" one player, and bests
// repeats time and deaths so that its index alone gives a board's order.
constexpr const char* kMigrations[] = {
    // 0 -> 1: players and their runs.
    "CREATE TABLE players (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, name TEXT NOT NULL,"
    " secret_hash TEXT NOT NULL, created BIGINT NOT NULL);"
    "CREATE UNIQUE INDEX players_by_name ON players (lower(name));"
    "CREATE TABLE runs (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, board TEXT NOT NULL,"
    " player BIGINT NOT NULL REFERENCES players(id), time DOUBLE PRECISION NOT NULL, deaths BIGINT NOT NULL,"
    " frames BIGINT NOT NULL, build TEXT NOT NULL, created BIGINT NOT NULL, replay BYTEA NOT NULL);"
    "CREATE INDEX runs_by_board ON runs (board, time, deaths, id);",
    // 1 -> 2: each player's best run on each board, kept as runs come in, so that reading a
    // board walks its first entries instead of every run it ever took.
    "CREATE TABLE bests (board TEXT NOT NULL, player BIGINT NOT NULL REFERENCES players(id),"
    " run BIGINT NOT NULL REFERENCES runs(id), time DOUBLE PRECISION NOT NULL, deaths BIGINT NOT NULL,"
    " PRIMARY KEY (board, player));"
    "CREATE INDEX bests_by_rank ON bests (board, time, deaths, run);"
    "INSERT INTO bests (board, player, run, time, deaths) SELECT board, player, id, time, deaths FROM"
    " (SELECT board, player, id, time, deaths,"
    "  ROW_NUMBER() OVER (PARTITION BY board, player ORDER BY time, deaths, id) AS n FROM runs) AS r WHERE n = 1;",
};
// Adding a step without raising kSchemaVersion, or the other way round, stops the build; migrate
// uses that version as the bound when it indexes the array.
static_assert(std::size(kMigrations) == BoardStore::kSchemaVersion);

// The statements every connection prepares: name, text.
constexpr const char* kStatements[][2] = {
    {"hash", "SELECT secret_hash FROM players WHERE lower(name) = lower($1)"},
    {"player", "SELECT id, secret_hash FROM players WHERE lower(name) = lower($1) FOR UPDATE"},
    {"addPlayer",
     "INSERT INTO players (name, secret_hash, created) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING RETURNING id"},
    {"addRun",
     "INSERT INTO runs (board, player, time, deaths, frames, build, created, replay)"
     " VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING id"},
    // A later run takes the player's place only when it is better: on a tie the earlier stays.
    {"best",
     "INSERT INTO bests (board, player, run, time, deaths) VALUES ($1, $2, $5, $3, $4)"
     " ON CONFLICT (board, player) DO UPDATE SET run = excluded.run, time = excluded.time,"
     " deaths = excluded.deaths WHERE excluded.time < bests.time OR"
     " (excluded.time = bests.time AND excluded.deaths < bests.deaths)"},
    // The players with a better best than this run, the earlier run first on a tie.
    {"rank",
     "SELECT COUNT(*) FROM bests WHERE board = $1 AND player <> $2 AND"
     " (time < $3 OR (time = $3 AND (deaths < $4 OR (deaths = $4 AND run < $5))))"},
    {"board",
     "SELECT r.id, p.name, r.time, r.deaths, r.created FROM bests AS b"
     " JOIN runs AS r ON r.id = b.run JOIN players AS p ON p.id = b.player"
     " WHERE b.board = $1 ORDER BY b.time, b.deaths, b.run LIMIT $2"},
    {"replay", "SELECT replay FROM runs WHERE id = $1"},
};

long long now() { return static_cast<long long>(std::time(nullptr)); }

std::string numberText(long long v) { return std::to_string(v); }
// The exact round trip matters for ties: "best" and "rank" compare times for equality, so a time
// must reach the database as the same double it was here.
std::string numberText(double v) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back the same
    return ec == std::errc() ? std::string(buf, end) : "NaN";
}

// Reads a number from a result in text form, independent of the locale. Text that does not begin
// with a number leaves the zero value, with no error reported.
template <class T>
T parsed(const char* text) {
    T v{};
    const std::string_view s(text);
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// A query's answer, cleared when it goes.
class Result {
public:
    // Takes ownership of `r`. A null result, which libpq gives when it runs out of memory or
    // cannot send, is fine: its status reads as a fatal error, so ok() is false, and PQclear
    // accepts null.
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    bool ok() const {
        const auto s = PQresultStatus(r_);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
    int rows() const { return PQntuples(r_); }
    // Copies by the reported length rather than up to a zero byte, so binary values come through
    // whole.
    std::string text(int row, int col) const {
        return std::string(PQgetvalue(r_, row, col), static_cast<std::size_t>(PQgetlength(r_, row, col)));
    }
    const char* raw(int row, int col) const { return PQgetvalue(r_, row, col); }

private:
    PGresult* r_;
};

// Values bound to a prepared statement, each as text but those marked binary.
class Params {
public:
    // Takes the value by copy or move and returns the object so that calls can be chained. The
    // order of the calls is the order of $1, $2 and so on.
    Params& add(std::string v, bool binary = false) {
        values_.push_back(std::move(v));
        binary_.push_back(binary ? 1 : 0);
        return *this;
    }
    // The pointers are collected only now, because adding a value may move the strings already
    // held. Nothing is used up, so the same values can be run again with another statement. A
    // binary result applies to all its columns, and parsed reads text only, so ask for it just
    // where a column is wanted as raw bytes.
    Result run(PGconn* c, const char* statement, bool binaryResult = false) {
        std::vector<const char*> v;
        std::vector<int> lengths;
        for (const std::string& s : values_) v.push_back(s.data()), lengths.push_back(static_cast<int>(s.size()));
        return Result(PQexecPrepared(c, statement, static_cast<int>(v.size()), v.data(), lengths.data(),
                                     binary_.data(), binaryResult ? 1 : 0));
    }

private:
    std::vector<std::string> values_;
    std::vector<int> binary_;
};

// The text may hold several statements; libpq stops at the first that fails and returns the last
// result, so ok covers the whole of a migration step.
bool exec(PGconn* c, const char* sql) { return Result(PQexec(c, sql)).ok(); }

void quiet(void*, const char*) {}  // "relation exists, skipping" and the like are no news

class PostgresStore final : public BoardStore {
public:
    explicit PostgresStore(std::string address) : address_(std::move(address)) {}
    // Closes only the connections in the pool, so every Lease must be gone before the store is.
    ~PostgresStore() override {
        for (PGconn* c : free_) PQfinish(c);
    }

    bool start(std::string& error);
    std::optional<std::string> secretHash(const std::string& name, bool& failed) override;
    InsertResult insertRun(const NewRun& run, const std::string& expectedHash, const std::string& newHash) override;
    std::vector<BoardEntry> board(const std::string& board, int limit) override;
    std::optional<std::string> replay(long long id) override;

private:
    // A pooled connection, handed back when it goes (dropped instead when it has broken).
    class Lease {
    public:
        Lease(PostgresStore& s, PGconn* c) : s_(s), c_(c) {}
        ~Lease() { s_.giveBack(c_); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        PGconn* get() const { return c_; }
        // False when no connection could be made; test this before get() is used.
        explicit operator bool() const { return c_ != nullptr; }

    private:
        PostgresStore& s_;
        PGconn* c_;
    };

    PGconn* connect(std::string& error);
    Lease lease();
    void giveBack(PGconn* c);
    bool migrate(PGconn* c, std::string& error);

    std::string address_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<PGconn*> free_;
    // Guarded by mutex_, like free_. It also counts a connection still being made, so that threads
    // connecting at the same time cannot go over kMaxConnections.
    std::size_t open_ = 0;  // connections made and not dropped, free or leased
};

// The caller owns the connection returned. On failure the message is copied before PQfinish frees
// the memory it lives in, and a connection object that failed still has to be finished.
PGconn* PostgresStore::connect(std::string& error) {
    PGconn* c = PQconnectdb(address_.c_str());
    if (!c || PQstatus(c) != CONNECTION_OK) {
        error = c ? PQerrorMessage(c) : "out of memory";
        while (!error.empty() && error.back() == '\n') error.pop_back();
        PQfinish(c);
        return nullptr;
    }
    PQsetNoticeProcessor(c, quiet, nullptr);
    return c;
}

// Called once, before the store is handed out. Migration comes first because preparing a statement
// fails while the tables it names do not exist. The connection then becomes the first in the pool.
bool PostgresStore::start(std::string& error) {
    PGconn* c = connect(error);
    if (!c) return false;
    const bool ok = migrate(c, error);
    if (ok) {
        for (const auto& [name, sql] : kStatements) {
            if (!Result(PQprepare(c, name, sql, 0, nullptr)).ok()) {
                error = std::string("cannot prepare ") + name + ": " + PQerrorMessage(c);
                PQfinish(c);
                return false;
            }
        }
        std::lock_guard lock(mutex_);
        free_.push_back(c), ++open_;
    } else {
        PQfinish(c);
    }
    return ok;
}

// Runs wholly in one transaction: the lock, each step and the version number take effect together
// or not at all, so a failed upgrade leaves the database at the version it had.
bool PostgresStore::migrate(PGconn* c, std::string& error) {
    auto fail = [&](const std::string& why) {
        // The message must be taken before the ROLLBACK, since that command replaces the
        // connection's last error.
        error = why.empty() ? PQerrorMessage(c) : why;
        exec(c, "ROLLBACK");
        return false;
    };
    if (!exec(c, "BEGIN")) return fail("");
    // The lock belongs to the transaction and is released by COMMIT or ROLLBACK. It comes before
    // the version is read, so a second server waits here and then finds the schema already up to
    // date.
    if (!Result(PQexecParams(c, "SELECT pg_advisory_xact_lock($1::bigint)", 1, nullptr, &kMigrationLock, nullptr,
                             nullptr, 0))
             .ok() ||
        !exec(c, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"))
        return fail("");
    long long version = 0;
    {
        Result q(PQexec(c, "SELECT version FROM schema_version"));
        if (!q.ok()) return fail("");
        // An empty table means a new database: version stays 0 and a row is put in, because the
        // UPDATE below needs one to change.
        if (q.rows() > 0) version = parsed<long long>(q.raw(0, 0));
        else if (!exec(c, "INSERT INTO schema_version VALUES (0)")) return fail("");
    }
    if (version > kSchemaVersion)
        return fail("the database is of a newer schema (" + std::to_string(version) + ") than this server knows");
    // A database at version 1 runs only kMigrations[1] and is then marked 2; a new one runs both
    // steps; one already at 2 skips the loop.
    for (long long v = version; v < kSchemaVersion; ++v) {
        const std::string next = numberText(v + 1);
        const char* value = next.c_str();
        if (!exec(c, kMigrations[v]) ||
            !Result(PQexecParams(c, "UPDATE schema_version SET version = $1::integer", 1, nullptr, &value, nullptr,
                                 nullptr, 0))
                 .ok())
            return fail("");
    }
    if (!exec(c, "COMMIT")) return fail("");
    return true;
}

// Waits while all eight connections are out. It hands over a free connection if there is one, and
// otherwise makes a new one. The lease may come back empty, so callers must test it.
PostgresStore::Lease PostgresStore::lease() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return !free_.empty() || open_ < kMaxConnections; });
    if (!free_.empty()) {
        PGconn* c = free_.back();
        free_.pop_back();
        return Lease(*this, c);
    }
    // The slot is claimed before the lock is let go. Connecting can take long, and holding the
    // mutex meanwhile would keep other threads from taking or returning connections.
    ++open_;
    lock.unlock();
    // A new connection (the first ones, or one in place of a dropped one) prepares the statements.
    std::string error;
    PGconn* c = connect(error);
    for (const auto& [name, sql] : kStatements) {
        if (c && !Result(PQprepare(c, name, sql, 0, nullptr)).ok()) PQfinish(c), c = nullptr;
    }
    // Gives the claimed slot back and wakes one waiter, which can then try to connect itself;
    // otherwise each failure would shrink the pool for good.
    if (!c) {
        std::fprintf(stderr, "orbivane-boards: cannot connect to the database: %s\n", error.c_str());
        lock.lock();
        --open_;
        freed_.notify_one();
    }
    return Lease(*this, c);
}

void PostgresStore::giveBack(PGconn* c) {
    if (!c) return;
    std::lock_guard lock(mutex_);
    // A broken connection (the database restarted, the network went) is dropped; the next
    // request opens a fresh one.
    if (PQstatus(c) != CONNECTION_OK || PQtransactionStatus(c) != PQTRANS_IDLE) {
        PQfinish(c);
        --open_;
    } else {
        free_.push_back(c);
    }
    // Needed in both cases, since a waiter can go on with either a free connection or the room to
    // open one.
    freed_.notify_one();
}

// nullopt stands for both a free name and a failed read; only `failed` tells them apart, and it is
// set on failure but never cleared, so the caller must start it at false.
std::optional<std::string> PostgresStore::secretHash(const std::string& name, bool& failed) {
    const Lease c = lease();
    if (!c) return failed = true, std::nullopt;
    const Result q = Params().add(name).run(c.get(), "hash");
    if (!q.ok()) return failed = true, std::nullopt;
    if (q.rows() > 0) return q.text(0, 0);
    return std::nullopt;
}

// All statements use one connection, because a transaction belongs to its connection. Every way
// out after BEGIN has to end the transaction first, or giveBack will drop the connection.
InsertResult PostgresStore::insertRun(const NewRun& run, const std::string& expectedHash, const std::string& newHash) {
    InsertResult result;
    const Lease lease = this->lease();
    PGconn* c = lease.get();
    if (!c) return result.error = "cannot connect to the database", result;
    auto fail = [&] {
        result.error = PQerrorMessage(c);
        exec(c, "ROLLBACK");
        return result;
    };
    if (!exec(c, "BEGIN")) return fail();
    std::string player;
    {
        // This locks the player's row until the transaction ends, so the hash compared below
        // cannot change before the run is in, and two uploads under one name go one after the
        // other.
        const Result q = Params().add(run.name).run(c, "player");
        if (!q.ok()) return fail();
        if (q.rows() > 0) player = q.text(0, 0), result.hash = q.text(0, 1);
    }
    // With no such player, result.hash is still "", which equals expectedHash just when the caller
    // also found the name free. In any other mismatch nothing is written, and the caller gets the
    // hash that is there now.
    if (result.hash != expectedHash) {
        exec(c, "ROLLBACK");
        return result.kind = InsertResult::otherHash, result;
    }
    if (player.empty()) {
        const Result add = Params().add(run.name).add(newHash).add(numberText(now())).run(c, "addPlayer");
        if (!add.ok()) return fail();
        // The insert skips a name that is already taken instead of failing, so no returned row
        // means the name was claimed in between. The hash is then read after the ROLLBACK, in a
        // statement of its own.
        if (add.rows() == 0) {
            // Claimed by another process's upload since the look: that claim holds.
            exec(c, "ROLLBACK");
            const Result q = Params().add(run.name).run(c, "hash");
            if (!q.ok() || q.rows() == 0) return result.error = "the name's claim could not be read", result;
            result.hash = q.text(0, 0);
            return result.kind = InsertResult::otherHash, result;
        }
        player = add.text(0, 0);
    }
    {
        Params p;
        p.add(run.board).add(player).add(numberText(run.time)).add(numberText(run.deaths)).add(numberText(run.frames));
        p.add(run.build).add(numberText(now())).add(run.replay, true);
        const Result add = p.run(c, "addRun");
        if (!add.ok() || add.rows() != 1) return fail();
        result.id = parsed<long long>(add.raw(0, 0));
    }
    // One set of values serves both "best" and "rank", which number their parameters alike: board,
    // player, time, deaths, run. Keep the two in step when changing either.
    Params p;
    p.add(run.board).add(player).add(numberText(run.time)).add(numberText(run.deaths)).add(numberText(result.id));
    if (!p.run(c, "best").ok()) return fail();
    {
        const Result q = p.run(c, "rank");
        if (!q.ok() || q.rows() != 1) return fail();
        // The count covers other players' bests that beat this run. With bests of 100, 120 and 130
        // by others, a run of 125 counts two and ranks 3. The player's own best is left out, so a
        // run slower than it is still ranked against the others.
        result.rank = parsed<long long>(q.raw(0, 0)) + 1;
    }
    if (!exec(c, "COMMIT")) return fail();
    result.kind = InsertResult::stored;
    return result;
}

// An empty list is returned for a board without runs and also when the database cannot be reached
// or read.
std::vector<BoardEntry> PostgresStore::board(const std::string& board, int limit) {
    std::vector<BoardEntry> out;
    const Lease c = lease();
    if (!c) return out;
    const Result q = Params().add(board).add(numberText(static_cast<long long>(limit))).run(c.get(), "board");
    if (!q.ok()) return out;
    for (int i = 0; i < q.rows(); ++i)
        out.push_back({parsed<long long>(q.raw(i, 0)), q.text(i, 1), parsed<double>(q.raw(i, 2)),
                       parsed<long long>(q.raw(i, 3)), parsed<long long>(q.raw(i, 4))});
    return out;
}

std::optional<std::string> PostgresStore::replay(long long id) {
    const Lease c = lease();
    if (!c) return std::nullopt;
    // Asked for in binary form, so the BYTEA column arrives as the stored bytes rather than as
    // escaped text.
    const Result q = Params().add(numberText(id)).run(c.get(), "replay", true);
    if (!q.ok() || q.rows() == 0) return std::nullopt;
    return q.text(0, 0);
}

}  // namespace

std::unique_ptr<BoardStore> openPostgresStore(const std::string& address, std::string& error) {
    auto store = std::make_unique<PostgresStore>(address);
    // Only the redacted address goes into the message, which serve prints. Returning here also
    // destroys the store that failed to start.
    if (!store->start(error)) return error = redactedTarget(address) + ": " + error, nullptr;
    return store;
}

}  // namespace orb::boards

#else

namespace orb::boards {

// Has the same signature as the real one, so callers build and link without libpq and learn of its
// absence only when a PostgreSQL address is opened.
std::unique_ptr<BoardStore> openPostgresStore(const std::string&, std::string& error) {
    error = "this server was built without PostgreSQL (install libpq-dev and build it again)";
    return nullptr;
}

}  // namespace orb::boards

#endif
