// The board server started for real on a loopback port, with a fresh database in the test's
// scratch folder: runs recorded by the game are uploaded, re-played and listed; forged runs,
// other builds and other players' names are refused and leave the boards as they were.
#include <httplib.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sqlite3.h>
#ifdef ORBIVANE_WITH_LIBPQ
#include <libpq-fe.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "board_scratch.hpp"

#include "boards/board_page.hpp"
#include "boards/board_store.hpp"
#include "board_database.hpp"

using boards_test::slurp;

namespace {

namespace fs = std::filesystem;
using boards_test::Backend;
using boards_test::BoardDatabase;

// The test's own name goes into the folder name, and for a parameterised test that name ends in
// the database's, so the sqlite and postgresql runs of one test get separate folders.
std::string freshDir() { return boards_test::freshScratchDir("Boards_"); }

// A timed attempt at `room` flown by its stored route, as the game keeps it: the text of
// the personal-best replay a headless run leaves in its saved-data folder.
std::string recordedReplay(const std::string& dir, const std::string& room) {
    // One save folder per room, so several rooms recorded in the same test do not mix their files.
    const std::string save = dir + "/save_" + room;
    // The seed and the input file are fixed, so each call flies the same route. TMPDIR points at
    // the tmp/ that freshScratchDir made, which must exist before the game starts.
    const std::string cmd = std::string("TMPDIR=") + dir + "/tmp " + ORBIVANE_EXE + " --headless --room " + room +
                            " --seed 1 --set gameMode=solo --set soloMode=solospeedrun --frames 3000 --save-dir " +
                            save + " --input " + ORBIVANE_DATA_DIR + "/replays/" + room + ".input >/dev/null 2>&1";
    // EXPECT rather than ASSERT, since ASSERT can only be used in functions that return void.
    // After a failure the caller goes on with whatever text was read, possibly none.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    // slurp gives "" for a missing file, so a game that exits well but leaves no replay is caught
    // by the next check.
    const std::string text = slurp(save + "/best_" + room + ".replay");
    EXPECT_FALSE(text.empty()) << room;
    return text;
}

// Changes the first occurrence only. When `from` is absent the test is marked failed and the text
// comes back unchanged, so a case that meant to forge something cannot pass unnoticed with the
// good replay.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The server as a child process on database `db` (an SQLite file by default); stopped by
// SIGTERM (then SIGKILL) when it goes.
class BoardServer {
public:
    // Forks and runs the server, then returns once its port is known. port() is still 0 if the
    // server exited early or wrote no port within ten seconds, so callers check it before making a
    // client. Options in `extra` follow the fixed ones on the command line.
    BoardServer(const std::string& dir, std::vector<std::string> extra = {}, std::string db = "") : dir_(dir) {
        if (db.empty()) db = dir + "/boards.sqlite";
        // A server started earlier in this folder left its port here. Without the removal the wait
        // below would read that old number at once and take the new server for ready.
        fs::remove(dir + "/port");
        pid_ = ::fork();
        if (pid_ == 0) {
            // A test process that dies (a crash, a timeout's kill) takes its server with it.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
            // Opened for appending, so a second server in the same folder adds to the first one's
            // log. A test that must see one server's lines alone removes the log first.
            const std::string log = dir + "/server.log";
            // _exit ends the child without running the exit handlers or flushing the buffers it
            // copied from the test process.
            if (!std::freopen(log.c_str(), "a", stderr)) ::_exit(126);
            std::vector<std::string> args = {ORBIVANE_BOARDS_EXE, "--db", db, "--port", "0",
                                             "--port-file", dir + "/port"};
            args.insert(args.end(), extra.begin(), extra.end());
            std::vector<char*> argv;
            // execv wants writable char pointers. They point into the strings of `args`, so they
            // are taken only after the last insertion, which could have moved the strings.
            for (std::string& a : args) argv.push_back(a.data());
            // execv finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // Until it listens, or has given up.
        int status = 0;
        // At most 400 waits of 25 ms, ten seconds in all.
        for (int i = 0; i < 400 && port_ == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            // A file that is missing or still empty leaves port_ at 0, and the loop goes round
            // again.
            std::istringstream(slurp(dir + "/port")) >> port_;
            // The child has already exited and this call has reaped it. Clearing pid_ keeps stop()
            // from signalling a process number the system may have given to someone else, and i =
            // 400 ends the wait.
            if (port_ == 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) pid_ = 0, i = 400;
        }
    }
    ~BoardServer() { stop(); }
    // Sends `sig` and polls for up to five seconds (200 times 25 ms) before it falls back to
    // SIGKILL. It returns only when the child is reaped, so its files can be read or its database
    // reopened straight after. A second call does nothing, which lets tests stop the server early
    // and leave the rest to the destructor.
    void stop(int sig = SIGTERM) {
        // pid_ is 0 once the child is reaped and -1 if fork failed. Neither may reach kill(),
        // where 0 means the whole process group and -1 every process the user may signal.
        if (pid_ <= 0) return;
        ::kill(pid_, sig);
        int status = 0;
        for (int i = 0; i < 200; ++i) {
            // The comma expression clears pid_ and has type void, so it can be returned from a
            // void function.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) return pid_ = 0, void();
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }
    int port() const { return port_; }
    // Each call makes a separate client. The read timeout is long because an upload is answered
    // only after the server has re-played the run.
    std::unique_ptr<httplib::Client> client() const {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", port_);
        c->set_read_timeout(60, 0);
        c->set_connection_timeout(5, 0);
        return c;
    }

private:
    std::string dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// Both are long enough for the server, which refuses "short" with 400, and distinctive enough to
// be searched for in the database's raw files.
constexpr const char* kAdaSecret = "ada-0123456789abcdef";
constexpr const char* kBobSecret = "bob-fedcba9876543210";

// The player travels in the headers and the body is the bare replay. The result is empty when no
// answer came, so callers test it before they read the status.
httplib::Result upload(httplib::Client& c, const std::string& body, const std::string& name, const std::string& secret) {
    const httplib::Headers h = {{"X-Orbivane-Name", name}, {"X-Orbivane-Secret", secret}};
    return c.Post("/runs", h, body, "text/plain");
}

// The raw text of the first value under `key`, up to the next comma or closing brace: from
// {"id":7,"rank":1} the key "rank" gives "1". It suits numbers; a string would keep its quotes and
// be cut at a comma inside it. A missing key gives "".
std::string field(const std::string& json, const std::string& key) {
    const std::string k = "\"" + key + "\":";
    const auto at = json.find(k);
    if (at == std::string::npos) return "";
    const auto start = at + k.size();
    const auto end = json.find_first_of(",}", start);
    return json.substr(start, end - start);
}

// The server's tests that hold for either database run once on each.
class Boards : public ::testing::TestWithParam<Backend> {
protected:
    // The folder comes first because the database is made inside it. A machine without PostgreSQL
    // skips the test, while a cluster that is installed but will not start fails it. In both cases
    // the test's body does not run.
    void SetUp() override {
        dir_ = freshDir();
        db_ = std::make_unique<BoardDatabase>(GetParam(), dir_);
        if (!db_->skipReason().empty()) GTEST_SKIP() << db_->skipReason();
        ASSERT_TRUE(db_->failure().empty()) << db_->failure();
    }
    const std::string& dir() const { return dir_; }
    BoardDatabase& db() { return *db_; }

private:
    std::string dir_;
    // Held by pointer because the kind of database is known only in SetUp. It goes with the
    // fixture, after the servers declared in the test's body have been stopped, so no server loses
    // its cluster while running.
    std::unique_ptr<BoardDatabase> db_;
};

// The suffix makes the test names end in /sqlite or /postgresql, which also tells their scratch
// folders apart.
INSTANTIATE_TEST_SUITE_P(Db, Boards, ::testing::Values(Backend::sqlite, Backend::postgresql),
                         [](const auto& info) { return std::string(boards_test::backendName(info.param)); });

TEST_P(Boards, VerifiedRunsOfThreeRoomsAreListedAndKept) {
    const std::string dir = this->dir();
    std::vector<std::string> replays;
    for (const char* room : {"level1", "level2", "level3"}) replays.push_back(recordedReplay(dir, room));
    std::string level1Id;
    {
        // The block ends this server before a second one is started on the same database.
        BoardServer server(dir, {}, db().target());
        ASSERT_NE(server.port(), 0) << slurp(dir + "/server.log");
        auto c = server.client();
        // Each room has its own board, so all three runs rank first although one player flew them.
        for (std::size_t i = 0; i < replays.size(); ++i) {
            auto r = upload(*c, replays[i], "Ada", kAdaSecret);
            ASSERT_TRUE(r) << i;
            EXPECT_EQ(r->status, 201) << r->body;
            EXPECT_EQ(field(r->body, "rank"), "1") << r->body;
            EXPECT_EQ(field(r->body, "deaths"), "0") << r->body;
            // The verified time is the one the replay's header claims.
            const std::string claimed = replays[i].substr(replays[i].find("\ntime ") + 6);
            // "\ntime " is six characters long, hence the + 6 above. The two times are compared as
            // text, so the server has to write the number just as the replay does.
            EXPECT_EQ(field(r->body, "time"), claimed.substr(0, claimed.find('\n'))) << r->body;
            if (i == 0) level1Id = field(r->body, "id");
        }
        // An equal time from a later player ranks behind the earlier one.
        auto bob = upload(*c, replays[0], "Bob", kBobSecret);
        ASSERT_TRUE(bob);
        // The body is byte for byte Ada's replay: the same run under another name is taken, not
        // refused as a duplicate.
        EXPECT_EQ(bob->status, 201) << bob->body;
        EXPECT_EQ(field(bob->body, "rank"), "2") << bob->body;

        auto back = c->Get("/runs/" + level1Id);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->status, 200);
        // The replay comes back exactly as it was uploaded.
        EXPECT_EQ(back->body, replays[0]);
        auto none = c->Get("/boards/nowhere");
        ASSERT_TRUE(none);
        EXPECT_EQ(none->status, 404);
        auto speedrun = c->Get("/boards/speedrun");
        ASSERT_TRUE(speedrun);
        // A board the server knows but that has no runs gives an empty list, unlike the unknown
        // name above, which gives 404.
        EXPECT_EQ(speedrun->body, R"({"board":"speedrun","entries":[]})");
    }
    // A restarted server opens the same file and lists the same runs.
    BoardServer again(dir, {}, db().target());
    ASSERT_NE(again.port(), 0) << slurp(dir + "/server.log");
    auto board = again.client()->Get("/boards/level1");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->status, 200);
    const auto ada = board->body.find("\"name\":\"Ada\""), bobAt = board->body.find("\"name\":\"Bob\"");
    EXPECT_NE(ada, std::string::npos) << board->body;
    EXPECT_NE(bobAt, std::string::npos) << board->body;
    // Positions in the text stand for the order of the list: Ada's entry must come before Bob's.
    EXPECT_LT(ada, bobAt) << board->body;
    // The closing brace is part of the search so that id 1 is not found inside id 12. It relies on
    // the id being an entry's last field.
    EXPECT_NE(board->body.find("\"id\":" + level1Id + "}"), std::string::npos) << board->body;
    auto page = again.client()->Get("/");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("<td>Ada</td>"), std::string::npos);
    EXPECT_NE(page->body.find("<h2 id=\"level3\">"), std::string::npos);
    // Only a slow hash of a secret is stored, never the secret.
    again.stop();
    // The server goes first, then the cluster, whose files are complete only after its shutdown.
    // For SQLite this call does nothing, and files() names the database and its write-ahead log.
    db().stop();
    for (const std::string& f : db().files()) EXPECT_EQ(slurp(f).find(kAdaSecret), std::string::npos) << f;
}

TEST_P(Boards, ForgedOrForeignUploadsAreRefusedAndTheBoardStaysAsItWas) {
    const std::string dir = this->dir();
    const std::string good = recordedReplay(dir, "level1");
    // The test sends twelve uploads in quick succession, so the limit is raised to keep the pace
    // check from answering in place of the checks under test.
    BoardServer server(dir, {"--uploads-per-minute", "100"}, db().target());
    ASSERT_NE(server.port(), 0) << slurp(dir + "/server.log");
    auto c = server.client();
    auto first = upload(*c, good, "Ada", kAdaSecret);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 201) << first->body;
    auto before = c->Get("/boards/level1");
    ASSERT_TRUE(before);

    // The first event after the start that turns right, turned left instead.
    const auto turn = good.find(" down Right\n", good.find("events\n"));
    // The search starts at the events section, so nothing in the header can match.
    ASSERT_NE(turn, std::string::npos);
    std::string flipped = good;
    // Both texts are twelve characters long. The second newline makes up for the shorter word, so
    // the replay keeps its length and only the direction differs.
    flipped.replace(turn, 12, " down Left\n\n");
    // The whole time line with its leading newline but without the closing one. The + 1 steps over
    // that leading newline, which the search for the line's end would otherwise find first.
    const std::string time = good.substr(good.find("\ntime "), good.find('\n', good.find("\ntime ") + 1) - good.find("\ntime "));
    struct Case {
        const char* what;
        std::string body, name, secret;
        int status;
        const char* says;
    };
    // Each case spoils one thing and keeps the rest good, so the status and the message show which
    // check refused it. 400 is for a malformed name, secret or replay, 403 for a name held under
    // another secret, 422 for a replay that is not accepted, and 413 for a body of 1048577 bytes,
    // one over 2 to the 20th. The build case puts "9." in front of the real version, so 1.2 would
    // read 9.1.2.
    const Case cases[] = {
        {"an edited event", flipped, "Cy", "cy-0123456789abcdef", 422, "NOT verified"},
        {"an edited time", replaced(good, time, "\ntime 60"), "Cy", "cy-0123456789abcdef", 422, "NOT verified"},
        {"another build", replaced(good, "\nbuild ", "\nbuild 9."), "Cy", "cy-0123456789abcdef", 422,
         "recorded by build 9."},
        {"another's name, wrong secret", good, "Ada", "not-ada-0123456789", 403, "belongs to another player"},
        {"the same name in other letter case", good, "ADA", "not-ada-0123456789", 403, "belongs to another player"},
        {"a name with markup", good, "<b>Ada</b>", kAdaSecret, 400, "a name has only"},
        {"a name too long", good, "Ada Lovelace Byron", kAdaSecret, 400, "longer than 16"},
        {"a short secret", good, "Cy", "short", 400, "the secret is"},
        {"no replay at all", "\x01\x02 junk\n", "Cy", "cy-0123456789abcdef", 400, "not a replay"},
        {"a practice run", replaced(good, "mode solo solospeedrun", "mode solo practice"), "Cy",
         "cy-0123456789abcdef", 422, "have boards"},
        {"a huge upload", std::string((1 << 20) + 1, 'x'), "Cy", "cy-0123456789abcdef", 413, ""},
    };
    for (const Case& k : cases) {
        auto r = upload(*c, k.body, k.name, k.secret);
        ASSERT_TRUE(r) << k.what;
        EXPECT_EQ(r->status, k.status) << k.what << ": " << r->body;
        // The huge upload has an empty `says`, which is found in every text, so only its status
        // counts.
        EXPECT_NE(r->body.find(k.says), std::string::npos) << k.what << ": " << r->body;
    }
    auto after = c->Get("/boards/level1");
    ASSERT_TRUE(after);
    // The whole answer is compared, so an added, lost or reordered entry would show.
    EXPECT_EQ(after->body, before->body);
    EXPECT_EQ(c->Get("/boards/speedrun")->body, R"({"board":"speedrun","entries":[]})");
}

// The database's address may carry a password: neither a served board's log nor the
// error of a database it cannot open shows it.
TEST(BoardServer, ThePostgresPasswordIsNeverLogged) {
    const std::string dir = freshDir();
    BoardDatabase db(Backend::postgresql, dir);
    if (!db.skipReason().empty()) GTEST_SKIP() << db.skipReason();
    ASSERT_TRUE(db.failure().empty()) << db.failure();
    // From the question mark on: the socket's folder, the port and the user, to be joined to
    // addresses written in another form.
    const std::string query = db.target().substr(db.target().find('?'));
    // The password stands once before the @, once in the query, and once in an address whose
    // database does not exist. The cluster trusts its local connections, so the first two are
    // served whatever the password. Each password starts with "pw-", which the log is searched
    // for.
    const std::string addresses[] = {"postgresql://boards:pw-in-user-info@/postgres" + query,
                                     db.target() + "&password=pw-in-query",
                                     "postgres://boards:pw-of-no-database@/nosuchdatabase" + query};
    for (const std::string& address : addresses) {
        // The log is appended to, so the previous address's lines would otherwise answer for this
        // one.
        fs::remove(dir + "/server.log");
        BoardServer server(dir, {}, address);
        const bool serves = address.find("nosuchdatabase") == std::string::npos;
        EXPECT_EQ(server.port() != 0, serves) << address;
        server.stop();
        const std::string log = slurp(dir + "/server.log");
        // Checked before the password: the log must speak of the database at all, or an empty log
        // would pass the next line.
        EXPECT_NE(log.find(serves ? "serving postgres" : "nosuchdatabase"), std::string::npos) << log;
        EXPECT_EQ(log.find("pw-"), std::string::npos) << log;
    }
}

// Two server processes on one PostgreSQL database, as behind a proxy: a run taken by one is
// listed and given back by the other, and a name claimed through one is refused to another
// secret through the other.
TEST(BoardServer, TwoProcessesOnOnePostgresDatabaseServeOneBoard) {
    const std::string dir = freshDir();
    BoardDatabase db(Backend::postgresql, dir);
    if (!db.skipReason().empty()) GTEST_SKIP() << db.skipReason();
    ASSERT_TRUE(db.failure().empty()) << db.failure();
    const std::string good = recordedReplay(dir, "level1");
    // Each server needs its own port file, log and temporary folder; only the database is shared.
    for (const char* side : {"/a", "/b"}) fs::create_directories(dir + side + "/tmp");
    // Declared after `db`, so both servers are stopped before the cluster is.
    BoardServer a(dir + "/a", {}, db.target()), b(dir + "/b", {}, db.target());
    ASSERT_NE(a.port(), 0) << slurp(dir + "/a/server.log");
    ASSERT_NE(b.port(), 0) << slurp(dir + "/b/server.log");
    auto ca = a.client(), cb = b.client();
    auto up = upload(*ca, good, "Ada", kAdaSecret);
    ASSERT_TRUE(up);
    ASSERT_EQ(up->status, 201) << up->body;
    auto board = cb->Get("/boards/level1");
    ASSERT_TRUE(board);
    EXPECT_NE(board->body.find("\"name\":\"Ada\""), std::string::npos) << board->body;
    auto back = cb->Get("/runs/" + field(up->body, "id"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->body, good);
    // The other letter case shows that the second process also compares names without regard to
    // case.
    auto other = upload(*cb, good, "ada", kBobSecret);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 403) << other->body;
    auto again = upload(*cb, good, "Ada", kAdaSecret);
    ASSERT_TRUE(again);
    // Ada may send the same run again through the other process, and she still ranks first.
    EXPECT_EQ(again->status, 201) << again->body;
    EXPECT_EQ(field(again->body, "rank"), "1") << again->body;
}

// A run that claims to last far longer than it takes to fly is stopped at the re-play's
// wall-clock limit, refused, and its scratch files go with the killed re-play.
TEST(BoardServer, ARunawayReplayIsStoppedAtItsLimitAndLeavesNothingBehind) {
    const std::string dir = freshDir();
    std::string longRun = recordedReplay(dir, "level1");
    const auto hashAt = longRun.rfind("\nhash ");
    // The last hash line begins with the number of the run's final frame. In "\nhash 618 ab" the
    // number starts six characters after the newline and ends at the space, which gives "618".
    const std::string last = longRun.substr(hashAt + 6, longRun.find(' ', hashAt + 6) - hashAt - 6);
    // The header's frame count and the last hash line are changed together, so the replay still
    // agrees with itself and the server has to start flying it to find out.
    longRun = replaced(replaced(longRun, "\nframes " + last + "\n", "\nframes 200000\n"), "\nhash " + last + " ",
                       "\nhash 200000 ");
    // Emptied after the recording, so that whatever the game left there does not count against the
    // server below.
    fs::remove_all(dir + "/tmp"), fs::create_directories(dir + "/tmp");
    BoardServer server(dir, {"--check-wall-seconds", "1"});
    ASSERT_NE(server.port(), 0) << slurp(dir + "/server.log");
    auto c = server.client();
    const auto start = std::chrono::steady_clock::now();
    auto r = upload(*c, longRun, "Ada", kAdaSecret);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 422);
    EXPECT_NE(r->body.find("took longer than 1 s"), std::string::npos) << r->body;
    // The limit is one second; the rest is room for a slow machine. It is also far below the
    // client's own 60 second timeout, so the answer cannot be one that merely took its time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // Looked at while the server still runs: the scratch files must be gone by the time the
    // refusal is sent, not just at shutdown.
    EXPECT_TRUE(fs::is_empty(dir + "/tmp"));
    EXPECT_EQ(c->Get("/boards/level1")->body, R"({"board":"level1","entries":[]})");
}

// The server killed outright in the middle of an upload stores no part of it, and the
// database opens and takes runs as before.
TEST_P(Boards, AKillMidUploadStoresNothing) {
    const std::string dir = this->dir();
    const std::string good = recordedReplay(dir, "level1");
    const auto hashAt = good.rfind("\nhash ");
    const std::string last = good.substr(hashAt + 6, good.find(' ', hashAt + 6) - hashAt - 6);
    // The run claims 200000 frames, so that its re-play is still going when the kill comes.
    const std::string longRun =
        replaced(replaced(good, "\nframes " + last + "\n", "\nframes 200000\n"), "\nhash " + last + " ", "\nhash 200000 ");
    {
        BoardServer server(dir, {}, db().target());
        ASSERT_NE(server.port(), 0) << slurp(dir + "/server.log");
        auto c = server.client();
        // On a thread of its own, because the call blocks until the server answers or the
        // connection breaks. Its result is ignored, as no answer is expected.
        std::thread up([&] { upload(*c, longRun, "Ada", kAdaSecret); });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // SIGKILL cannot be caught, so the server has no chance to tidy up or finish a write.
        server.stop(SIGKILL);
        // The kill breaks the connection and so ends the upload. The thread uses `c` and must be
        // joined before the block destroys it.
        up.join();
    }
    BoardServer again(dir, {}, db().target());
    ASSERT_NE(again.port(), 0) << slurp(dir + "/server.log");
    auto c = again.client();
    EXPECT_EQ(c->Get("/boards/level1")->body, R"({"board":"level1","entries":[]})");
    auto r = upload(*c, good, "Ada", kAdaSecret);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 201) << r->body;
}

// Uploads from several clients at once, with reads going on beside them: every accepted run
// is listed once under its own name and id and its replay comes back whole (the load tool's
// --check), and nothing failed on the way.
TEST_P(Boards, AShortLoadListsEveryAcceptedRunOnceAndWhole) {
    const std::string dir = this->dir();
    {
        // The unnamed stream is closed at the end of the statement, so the file is complete before
        // the load tool reads it. Binary mode keeps the bytes as they are.
        std::ofstream(dir + "/level1.replay", std::ios::binary) << recordedReplay(dir, "level1");
    }
    // All the load comes from one address, so both limits are set far above what the tool can
    // reach; otherwise the test would count refusals for pace.
    BoardServer server(dir, {"--uploads-per-minute", "100000", "--reads-per-second", "100000"}, db().target());
    ASSERT_NE(server.port(), 0) << slurp(dir + "/server.log");
    const std::string load = std::string(ORBIVANE_BOARDS_LOAD) + " --port " + std::to_string(server.port());
    // Starts at a value that fails the check below. The thread writes it and the test reads it
    // only after the join.
    int readStatus = -1;
    std::thread reads([&] {
        readStatus = std::system((load + " --seconds 2 --clients 2 reads >'" + dir + "/reads.txt' 2>&1").c_str());
    });
    const int uploadStatus = std::system((load + " --seconds 60 --clients 4 --uploads 12 --replay '" + dir +
                                          "/level1.replay' uploads --check >'" + dir + "/uploads.txt' 2>&1")
                                             .c_str());
    // Only now are the reads' status and output file complete.
    reads.join();
    const std::string uploads = slurp(dir + "/uploads.txt"), readsText = slurp(dir + "/reads.txt");
    EXPECT_EQ(uploadStatus, 0) << uploads;
    EXPECT_NE(uploads.find("uploads: 12 answered"), std::string::npos) << uploads;
    EXPECT_NE(uploads.find("0 refused, 0 failed"), std::string::npos) << uploads;
    EXPECT_EQ(readStatus, 0) << readsText;
    EXPECT_NE(readsText.find("0 refused, 0 failed"), std::string::npos) << readsText;
}

// A client sending uploads too fast is turned away before any re-play.
TEST(BoardServer, TooManyUploadsFromOneAddressAreRefused) {
    const std::string dir = freshDir();
    BoardServer server(dir, {"--uploads-per-minute", "2"});
    ASSERT_NE(server.port(), 0) << slurp(dir + "/server.log");
    auto c = server.client();
    std::vector<int> statuses;
    for (int i = 0; i < 3; ++i) {
        auto r = upload(*c, "junk", "Cy", "cy-0123456789abcdef");
        // -1 stands for no answer at all, so a dropped connection shows up in the comparison.
        statuses.push_back(r ? r->status : -1);
    }
    // With a limit of two, the first two are read and refused as junk (400) and the third is
    // refused unread (429). Refused uploads therefore count towards the limit too.
    EXPECT_EQ(statuses, (std::vector<int>{400, 400, 429}));
}

TEST(BoardPage, EveryTextIsEscaped) {
    using namespace orb::boards;
    const BoardEntry e{7, "<script>alert('x')</script>&\"", 618, 0, 0};
    // The second board has markup as its name and no entries, so headings are checked as well as
    // players' names.
    const std::string page = boardsPage({{"level1", {e}}, {"<i>", {}}});
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_EQ(page.find("<i>"), std::string::npos);
    // The ampersands of the escapes are not escaped again: < becomes &lt; and not &amp;lt;.
    EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;&quot;"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"/runs/7\">"), std::string::npos);
    EXPECT_EQ(htmlEscaped("a<b>&'\"c"), "a&lt;b&gt;&amp;&#39;&quot;c");
}

// A database written by the first schema (players and runs only) opens at the newest: each
// player's best is found among the runs it already holds, and new runs rank against them.
TEST_P(Boards, AFirstSchemaDatabaseIsMigratedWithItsBoards) {
    const std::string path = db().target();
    // The ids are given because they settle ties: runs 2, 3 and 5 share 650 and one death. The
    // first two %s take the wording a database needs for given ids, the other five the replay's
    // literal.
    const std::string rows =
        "INSERT INTO schema_version VALUES (1);"
        "INSERT INTO players (id, name, secret_hash, created) %s VALUES (1, 'Ada', 'h1', 0), (2, 'Bob', 'h2', 0);"
        "INSERT INTO runs (id, board, player, time, deaths, frames, build, created, replay) %s VALUES"
        " (1, 'level1', 1, 700, 0, 700, 'b', 0, %s), (2, 'level1', 2, 650, 1, 650, 'b', 0, %s),"
        " (3, 'level1', 1, 650, 1, 650, 'b', 0, %s), (4, 'level2', 2, 900, 0, 900, 'b', 0, %s),"
        " (5, 'level1', 1, 650, 1, 650, 'b', 0, %s);";
    auto filled = [&](const char* overriding, const char* replay) {
        std::string out = rows;
        // Each turn fills the first %s still left, so the list follows the order of the slots in
        // the text.
        for (const char* with : {overriding, overriding, replay, replay, replay, replay, replay})
            out.replace(out.find("%s"), 2, with);
        return out;
    };
    if (GetParam() == Backend::sqlite) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        const std::string v1 =
            "CREATE TABLE schema_version (version INTEGER NOT NULL);"
            "CREATE TABLE players (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE COLLATE NOCASE,"
            " secret_hash TEXT NOT NULL, created INTEGER NOT NULL);"
            "CREATE TABLE runs (id INTEGER PRIMARY KEY, board TEXT NOT NULL,"
            " player INTEGER NOT NULL REFERENCES players(id), time REAL NOT NULL, deaths INTEGER NOT NULL,"
            " frames INTEGER NOT NULL, build TEXT NOT NULL, created INTEGER NOT NULL, replay BLOB NOT NULL);"
            "CREATE INDEX runs_by_board ON runs (board, time, deaths, id);" +
            filled("", "'r'");
        // Written through SQLite itself, not through the store, which would create its newest
        // schema.
        EXPECT_EQ(sqlite3_exec(db, v1.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    } else {
#ifdef ORBIVANE_WITH_LIBPQ
        // PostgreSQL refuses given ids in a GENERATED ALWAYS column unless the insert says
        // OVERRIDING SYSTEM VALUE. Such inserts do not move the sequences, so the two setval calls
        // set them to 2 and 5; otherwise the next run stored would be given id 1, which is taken.
        PGconn* db = PQconnectdb(path.c_str());
        ASSERT_EQ(PQstatus(db), CONNECTION_OK) << PQerrorMessage(db);
        const std::string v1 =
            "CREATE TABLE schema_version (version INTEGER NOT NULL);"
            "CREATE TABLE players (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, name TEXT NOT NULL,"
            " secret_hash TEXT NOT NULL, created BIGINT NOT NULL);"
            "CREATE UNIQUE INDEX players_by_name ON players (lower(name));"
            "CREATE TABLE runs (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, board TEXT NOT NULL,"
            " player BIGINT NOT NULL REFERENCES players(id), time DOUBLE PRECISION NOT NULL, deaths BIGINT NOT NULL,"
            " frames BIGINT NOT NULL, build TEXT NOT NULL, created BIGINT NOT NULL, replay BYTEA NOT NULL);"
            "CREATE INDEX runs_by_board ON runs (board, time, deaths, id);" +
            filled("OVERRIDING SYSTEM VALUE", "'r'::bytea") +
            "SELECT setval(pg_get_serial_sequence('players', 'id'), 2);"
            "SELECT setval(pg_get_serial_sequence('runs', 'id'), 5);";
        PGresult* r = PQexec(db, v1.c_str());
        // PQexec returns the result of the last statement, here a SELECT, hence TUPLES_OK. An
        // error in an earlier statement ends the batch and is returned instead.
        EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(db);
        PQclear(r);
        PQfinish(db);
#else
        GTEST_SKIP() << "the tests were built without libpq (apt-get install libpq-dev)";
#endif
    }
    std::string error;
    // Opening is what migrates the database; the checks below read only through the store.
    auto store = orb::boards::BoardStore::open(path, error);
    ASSERT_TRUE(store) << error;
    // The ids in the order the board lists them, so one comparison covers both who is listed and
    // in what order.
    auto ids = [&](const std::string& board) {
        std::vector<long long> out;
        for (const auto& e : store->board(board, 100)) out.push_back(e.id);
        return out;
    };
    // Bob's 650 came before Ada's equal 650s: he leads, and Ada's best is her earlier one.
    EXPECT_EQ(ids("level1"), (std::vector<long long>{2, 3}));
    EXPECT_EQ(ids("level2"), (std::vector<long long>{4}));
    // Carries the same "h1" that was inserted as Ada's secret_hash.
    const orb::boards::SecretCheck ada{true, "h1", false};
    const orb::boards::NewRun faster{"level1", "Ada", "s", 640, 3, 640, "b", "r6"};
    const auto stored = store->store(faster, ada);
    ASSERT_EQ(stored.outcome, orb::boards::StoreOutcome::stored) << stored.error;
    // 640 beats Bob's 650 despite its three deaths: time counts before deaths.
    EXPECT_EQ(stored.rank, 1);
    // Ada's new run takes the place of her run 3, since a board lists one run per player.
    EXPECT_EQ(ids("level1"), (std::vector<long long>{stored.id, 2}));
    const orb::boards::NewRun slower{"level1", "Ada", "s", 660, 0, 660, "b", "r7"};
    // 660 falls behind Bob's 650 but not behind Ada's own 640, which is not counted against her,
    // so it ranks second. The board stays as it was because it is not her best.
    EXPECT_EQ(store->store(slower, ada).rank, 2);
    EXPECT_EQ(ids("level1"), (std::vector<long long>{stored.id, 2}));
}

// Chromium (or chromium-browser) on PATH, or the ORBIVANE_CHROMIUM setting; "" when neither.
std::string chromiumPath() {
    // An empty setting counts as unset. A given path is used as it stands, without a look on PATH.
    if (const char* set = std::getenv("ORBIVANE_CHROMIUM"); set && *set) return set;
    const char* path = std::getenv("PATH");
    // A null pointer may not be made into a string, so a missing PATH is searched as an empty one.
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        for (const char* name : {"chromium", "chromium-browser"})
            if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    return "";
}

// Names no upload could carry (the server refuses markup in names) but a database taken
// over from elsewhere might: the page shows them as text and runs nothing they hold.
TEST(BoardPageInBrowser, HostileNamesShowAsTextAndRunNoScript) {
    const std::string chromium = chromiumPath();
    if (chromium.empty()) GTEST_SKIP() << "chromium is not installed (apt-get install chromium)";
    const std::string dir = freshDir();
    // Four ways out of a table cell: a script element, a broken-out attribute with an event
    // handler, closing tags followed by a new element, and plain quotes with an ampersand.
    const std::string hostile[] = {
        "<script>document.title='pwned'</script>",
        "\"><img src=x onerror=\"document.body.setAttribute('data-pwned','1')\">",
        "</td></tr></table><h1 id=injected>Top</h1>",
        "O'Brien & \"Ada\"",
    };
    {
        std::string error;
        // Written straight into the store, as the server would refuse these names. The block
        // closes the store before the server opens the same file, which is its default database.
        auto store = orb::boards::BoardStore::open(dir + "/boards.sqlite", error);
        ASSERT_TRUE(store) << error;
        double time = 600;
        for (const std::string& name : hostile) {
            // Times run 600, 601, 602, 603, so no two entries tie.
            const orb::boards::NewRun run{"level1", name, "a-secret-0123456789", time++, 0, 600, ORBIVANE_VERSION,
                                          "replay"};
            ASSERT_EQ(store->store(run, {true, "", false}).outcome, orb::boards::StoreOutcome::stored) << name;
        }
    }
    BoardServer server(dir);
    ASSERT_NE(server.port(), 0) << slurp(dir + "/server.log");

    // A fresh profile, and HOME and the XDG folders inside the scratch folder: the browser
    // keeps nothing anywhere else.
    fs::create_directories(dir + "/home");
    // Chromium does not start as root with its sandbox on.
    const std::string sandbox = ::geteuid() == 0 ? " --no-sandbox" : "";
    // --dump-dom prints the document as it stands after loading, with any change a script made.
    // The cd puts both output files in the scratch folder, and `timeout` turns a browser that
    // hangs into a failed command.
    const std::string cmd = "cd '" + dir + "' && HOME='" + dir + "/home' XDG_CONFIG_HOME='" + dir +
                            "/home' XDG_CACHE_HOME='" + dir + "/home' timeout 60 '" + chromium +
                            "' --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking"
                            " --disable-component-update --disable-sync" + sandbox + " --user-data-dir='" + dir +
                            "/profile' --dump-dom http://127.0.0.1:" + std::to_string(server.port()) +
                            "/ >dom.html 2>chromium.log";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << slurp(dir + "/chromium.log");
    const std::string dom = slurp(dir + "/dom.html");
    // Proves that the board page itself was loaded; without it the searches for absent text below
    // would also pass on an empty page.
    ASSERT_NE(dom.find("<h1>Orbivane boards</h1>"), std::string::npos) << dom;
    // The DOM as the browser built it: each name one text cell, nothing it holds an element.
    EXPECT_NE(dom.find("<td>&lt;script&gt;document.title='pwned'&lt;/script&gt;</td>"), std::string::npos) << dom;
    // In text the browser writes out quotes as they are and escapes only &, < and >, so the quotes
    // here stand bare although the server sent them escaped.
    EXPECT_NE(dom.find("<td>\"&gt;&lt;img src=x onerror=\"document.body.setAttribute('data-pwned','1')\"&gt;</td>"),
              std::string::npos)
        << dom;
    EXPECT_NE(dom.find("<td>&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;h1 id=injected&gt;Top&lt;/h1&gt;</td>"),
              std::string::npos)
        << dom;
    EXPECT_NE(dom.find("<td>O'Brien &amp; \"Ada\"</td>"), std::string::npos) << dom;
    EXPECT_EQ(dom.find("<script"), std::string::npos) << dom;
    EXPECT_EQ(dom.find("<img"), std::string::npos) << dom;
    // The browser puts quotes round the attributes of real elements. The name's own text has
    // id=injected without quotes, so this matches only if the heading became an element.
    EXPECT_EQ(dom.find("id=\"injected\""), std::string::npos) << dom;
    // Nothing ran: the title and the body are as the server wrote them.
    EXPECT_NE(dom.find("<title>Orbivane boards</title>"), std::string::npos) << dom;
    // A handler that ran would have added an attribute, and the tag would no longer read exactly
    // <body>.
    EXPECT_NE(dom.find("<body>"), std::string::npos) << dom;
}

}  // namespace
