// The game against a real board: the server started on a loopback port with a fresh database,
// and the headless game in saved-data folders of the test's own, with config.cfg naming the
// board. A stored route's new best goes up and its result screen says so; the board is read
// back; another player races the board's best as the ghost; an upload the server is down for
// waits in the queue and goes at the next start; downloaded runs that are no fit are refused.
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "board_scratch.hpp"

#include "engine/json_reader.hpp"

using boards_test::slurp;

namespace {

namespace fs = std::filesystem;
using orb::JsonValue;

std::string freshDir() { return boards_test::freshScratchDir("GameOnline_"); }

// The server as a child process, stopped by SIGTERM (then SIGKILL) when it goes.
class Server {
public:
    explicit Server(const std::string& dir) {
        fs::remove(dir + "/port");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
            if (!std::freopen((dir + "/server.log").c_str(), "a", stderr)) ::_exit(126);
            std::vector<std::string> args = {ORBIVANE_BOARDS_EXE, "--db", dir + "/boards.sqlite", "--port", "0",
                                             "--port-file", dir + "/port", "--uploads-per-minute", "100"};
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        for (int i = 0; i < 400 && port_ == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            std::istringstream(slurp(dir + "/port")) >> port_;
        }
    }
    ~Server() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 200; ++i) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
    }
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// A saved-data folder whose config.cfg names the board and the player.
std::string saveFolder(const std::string& dir, const std::string& player, const std::string& url) {
    const std::string save = dir + "/save_" + player;
    fs::create_directories(save);
    std::ofstream(save + "/config.cfg") << "[options]\nboardsUrl=" << url << "\nboardsName=" << player << "\n";
    return save;
}

// A headless run in `save`; its state dump at the end.
JsonValue play(const std::string& dir, const std::string& save, const std::string& args, long frames) {
    const std::string dump = save + "/../dump.json";
    const std::string cmd = "TMPDIR=" + dir + "/tmp HOME=" + dir + "/home " + ORBIVANE_EXE + " --headless --seed 1 " +
                            args + " --frames " + std::to_string(frames) + " --save-dir " + save + " --dump " + dump +
                            " >/dev/null 2>>" + dir + "/game.log";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << slurp(dir + "/game.log");
    auto v = orb::parseJson(slurp(dump));
    EXPECT_TRUE(v) << cmd;
    return v.value_or(JsonValue{});
}

// A timed attempt at `room` flown by its stored route, up to its result screen.
JsonValue flyRoute(const std::string& dir, const std::string& save, const std::string& room) {
    return play(dir, save,
                "--room " + room + " --set gameMode=solo --set soloMode=solospeedrun --input " + ORBIVANE_DATA_DIR +
                    "/replays/" + room + ".input",
                1500);
}

std::string boardText(const JsonValue& dump, const char* key) {
    const JsonValue* board = dump.member("board");
    return board ? board->textOf(key).value_or("?") : "(no board in the dump)";
}

const JsonValue* entityOf(const JsonValue& dump, const std::string& kind) {
    const JsonValue* entities = dump.member("entities");
    if (!entities) return nullptr;
    for (const JsonValue& e : entities->items)
        if (e.textOf("kind") == kind) return &e;
    return nullptr;
}

// The level select asked to race level1's board best (R on the first cell), played on until
// the level has run a while: the dump of that moment.
JsonValue raceLevel1(const std::string& dir, const std::string& save) {
    std::ofstream(save + "/../race.input") << "5 down R\n6 up R\n";
    return play(dir, save, "--room room_levelSelect --set soloMode=practice --input " + save + "/../race.input", 120);
}

std::string queueOf(const std::string& save) { return slurp(save + "/boards.queue"); }

TEST(GameOnline, ANewBestGoesUpIsReadBackAndIsRacedByAnotherPlayer) {
    const std::string dir = freshDir();
    Server server(dir);
    ASSERT_NE(server.port(), 0) << slurp(dir + "/server.log");

    const std::string ada = saveFolder(dir, "Ada", server.url());
    const JsonValue won = flyRoute(dir, ada, "level1");
    EXPECT_EQ(won.textOf("room"), "room_soloRunResults");
    EXPECT_EQ(boardText(won, "result"), "BOARD: UPLOADED, RANK 1");
    // The secret was made on first use, readable by the player alone, and is nowhere else.
    struct stat info {};
    ASSERT_EQ(::stat((ada + "/boards.secret").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string secret = slurp(ada + "/boards.secret").substr(0, 64);
    for (const std::string& f : {dir + "/dump.json", ada + "/config.cfg", dir + "/server.log", dir + "/game.log"})
        EXPECT_EQ(slurp(f).find(secret), std::string::npos) << f;
    EXPECT_NE(queueOf(ada).find("best_level1.replay=0"), std::string::npos) << queueOf(ada);

    // The board lists the run, and the replay it holds is the one the game kept.
    httplib::Client c("127.0.0.1", server.port());
    auto listed = c.Get("/boards/level1");
    ASSERT_TRUE(listed);
    const auto entries = orb::parseJson(listed->body);
    ASSERT_TRUE(entries && entries->member("entries") && entries->member("entries")->items.size() == 1) << listed->body;
    const JsonValue& first = entries->member("entries")->items[0];
    EXPECT_EQ(first.textOf("name"), "Ada");
    auto run = c.Get("/runs/" + std::to_string(int(first.numberOf("id").value_or(0))));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->body, slurp(ada + "/best_level1.replay"));

    // Another player under Ada's name but without her secret is refused, and the run is not
    // queued again: the board would refuse it every time.
    const std::string impostor = dir + "/save_Ada2";
    fs::create_directories(impostor);
    std::ofstream(impostor + "/config.cfg") << "[options]\nboardsUrl=" << server.url() << "\nboardsName=ADA\n";
    const JsonValue refused = flyRoute(dir, impostor, "level1");
    EXPECT_EQ(boardText(refused, "result").rfind("BOARD: NOT UPLOADED: ", 0), 0u) << boardText(refused, "result");
    EXPECT_NE(queueOf(impostor).find("best_level1.replay=0"), std::string::npos) << queueOf(impostor);

    // Bob has no best of his own: the level select shows Ada's and races it as the ghost.
    const std::string bob = saveFolder(dir, "Bob", server.url());
    const JsonValue racing = raceLevel1(dir, bob);
    EXPECT_EQ(racing.textOf("room"), "level1");
    EXPECT_EQ(boardText(racing, "race"), "level1");
    const JsonValue* bests = racing.member("board") ? racing.member("board")->member("bests") : nullptr;
    ASSERT_TRUE(bests && bests->member("level1"));
    EXPECT_EQ(bests->member("level1")->textOf("name"), "Ada");
    const JsonValue* ghost = entityOf(racing, "bestGhost");
    ASSERT_TRUE(ghost && ghost->member("fields"));
    EXPECT_EQ(ghost->member("fields")->numberOf("hasBest"), 1);
    EXPECT_EQ(ghost->member("fields")->numberOf("diverged"), 0);
    EXPECT_FALSE(fs::exists(bob + "/best_level1.replay"));

    // Without a board the same route dumps no board and makes no secret.
    const std::string offline = dir + "/save_off";
    fs::create_directories(offline);
    const JsonValue plain = flyRoute(dir, offline, "level1");
    EXPECT_EQ(plain.member("board"), nullptr);
    EXPECT_EQ(plain.textOf("hash"), won.textOf("hash"));
    EXPECT_FALSE(fs::exists(offline + "/boards.secret"));
}

TEST(GameOnline, AnUploadTheServerWasDownForGoesAtTheNextStart) {
    const std::string dir = freshDir();
    // Nothing listens on a port the server held a moment ago.
    int deadPort = 0;
    {
        Server gone(dir);
        deadPort = gone.port();
    }
    ASSERT_NE(deadPort, 0);
    const std::string save = saveFolder(dir, "Cy", "http://127.0.0.1:" + std::to_string(deadPort));
    const JsonValue won = flyRoute(dir, save, "level2");
    EXPECT_EQ(boardText(won, "result"), "BOARD: NOT REACHED, WILL RETRY");
    EXPECT_NE(queueOf(save).find("best_level2.replay=1"), std::string::npos) << queueOf(save);

    fs::remove(dir + "/boards.sqlite");
    Server server(dir);
    ASSERT_NE(server.port(), 0) << slurp(dir + "/server.log");
    std::ofstream(save + "/config.cfg") << "[options]\nboardsUrl=" << server.url() << "\nboardsName=Cy\n";
    play(dir, save, "", 2);  // the start-up room only: the queue goes up on its own
    EXPECT_NE(queueOf(save).find("best_level2.replay=0"), std::string::npos) << queueOf(save);
    httplib::Client c("127.0.0.1", server.port());
    auto listed = c.Get("/boards/level2");
    ASSERT_TRUE(listed);
    EXPECT_NE(listed->body.find("\"name\":\"Cy\""), std::string::npos) << listed->body;
}

// A board that answers with runs the game must not race: each is refused with the reason the
// level select shows, and the level does not start.
TEST(GameOnline, ADownloadedRunIsCheckedBeforeItIsRaced) {
    const std::string dir = freshDir();
    Server real(dir);
    ASSERT_NE(real.port(), 0);
    const std::string ada = saveFolder(dir, "Ada", real.url());
    flyRoute(dir, ada, "level1");
    const std::string good = slurp(ada + "/best_level1.replay");
    ASSERT_FALSE(good.empty());
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    };
    const std::string build = good.substr(good.find("\nbuild ") + 7, good.find('\n', good.find("\nbuild ") + 1) -
                                                                          good.find("\nbuild ") - 7);
    struct Case {
        std::string body;
        std::string line;
    };
    const Case cases[] = {
        {replaced("\nbuild " + build, "\nbuild 0.0.1"), "THE BOARD'S RUN IS OF ANOTHER BUILD OR LEVEL"},
        {replaced("\nroom level1", "\nroom level2"), "THE BOARD'S RUN IS OF ANOTHER BUILD OR LEVEL"},
        {"not a replay at all", "THE BOARD'S RUN IS NO REPLAY"},
        {good + std::string(10u << 20, '#'), "THE BOARD'S ANSWER WAS TOO LONG"},  // past the size bound
    };
    for (const Case& c : cases) {
        httplib::Server fake;
        fake.Get("/boards/level1", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"board":"level1","entries":[{"rank":1,"name":"Eve","time":1,"timeText":"00:00.01","id":9}]})",
                            "application/json");
        });
        fake.Get(R"(/boards/(\w+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("{\"board\":\"" + req.matches[1].str() + "\",\"entries\":[]}", "application/json");
        });
        fake.Get("/runs/9", [&c](const httplib::Request&, httplib::Response& res) { res.set_content(c.body, "text/plain"); });
        const int port = fake.bind_to_any_port("127.0.0.1");
        std::thread serving([&fake] { fake.listen_after_bind(); });
        const std::string eve = saveFolder(dir, "Eve", "http://127.0.0.1:" + std::to_string(port));
        const JsonValue dump = raceLevel1(dir, eve);
        fake.stop();
        serving.join();
        EXPECT_EQ(dump.textOf("room"), "room_levelSelect") << c.line;
        EXPECT_EQ(boardText(dump, "race"), "") << c.line;
        EXPECT_EQ(boardText(dump, "raceLine"), c.line);
    }
}

// The Online page's entries: typed letters type (even those that confirm or go back in
// menus), Enter keeps the text, Escape drops it; left and right step the address.
TEST(GameOnline, TheOnlinePageTypesTheAddressAndTheName) {
    const std::string dir = freshDir();
    const std::string save = dir + "/save";
    fs::create_directories(save);
    std::ofstream(save + "/config.cfg") << "[options]\nboardsUrl=http://127.0.0.1:8080\n";
    std::string script;
    long f = 3;
    auto tap = [&](const std::string& k) {
        script += std::to_string(f) + " down " + k + "\n" + std::to_string(f + 1) + " up " + k + "\n";
        f += 2;
    };
    // The address: two characters off its end, then "9/x" and a capital B.
    tap("Enter");
    tap("Backspace"), tap("Backspace"), tap("9"), tap("Slash"), tap("X");
    script += std::to_string(f) + " down Shift\n";
    tap("B");
    script += std::to_string(f) + " up Shift\n";
    tap("Enter");
    // The name: "ZAS 1" typed, then kept; a second edit is dropped with Escape.
    tap("Down"), tap("Enter");
    for (const char* k : {"Z", "A", "S", "Space", "1"}) tap(k);
    tap("Enter");
    tap("Enter"), tap("X"), tap("Escape");
    std::ofstream(dir + "/page.input") << script;
    play(dir, save, "--room room_online --input " + dir + "/page.input", f + 2);
    const std::string cfg = slurp(save + "/config.cfg");
    EXPECT_NE(cfg.find("boardsUrl=\"http://127.0.0.1:809/xB\""), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("boardsName=\"ZAS 1\""), std::string::npos) << cfg;

    // Right steps to the next offer (off after this address), left back to it.
    std::ofstream(dir + "/step.input") << "3 down Right\n4 up Right\n";
    play(dir, save, "--room room_online --input " + dir + "/step.input", 6);
    EXPECT_NE(slurp(save + "/config.cfg").find("boardsUrl=\"\""), std::string::npos) << slurp(save + "/config.cfg");
}

}  // namespace
