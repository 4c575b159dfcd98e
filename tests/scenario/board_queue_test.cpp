// The queue of uploads waiting for the online board (boards.queue): a run stays queued until
// the board has taken the newest best of its file or refused it.
#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include "scenario.hpp"

#include "game/modes/online_boards.hpp"
#include "platform/save_folder.hpp"

#if __has_include(<httplib.h>)
#include <httplib.h>

namespace orb::test {
namespace {

// The queued best goes up at the start; a newer best of the same level is kept before the
// board has answered. The board takes the older one and is too busy for the newer one: the
// newer one must stay queued for the next try, as the result screen says.
TEST(BoardQueue, AnOlderUploadTakenDoesNotStrikeOffANewerOneStillOnItsWay) {
    if (!boardClientBuilt()) GTEST_SKIP() << "this build has no board client (install libcpp-httplib-dev)";
    httplib::Server fake;
    std::atomic<int> uploads{0};
    fake.Post("/runs", [&uploads](const httplib::Request&, httplib::Response& res) {
        if (++uploads == 1) {
            res.status = 201;
            res.set_content(R"({"rank":1})", "application/json");
        } else {
            res.status = 503;
            res.set_content(R"({"error":"busy"})", "application/json");
        }
    });
    const int port = fake.bind_to_any_port("127.0.0.1");
    std::thread serving([&fake] { fake.listen_after_bind(); });

    const std::string dir = freshSaveDir();
    const std::string file = "best_level1.replay";
    std::ofstream(dir + "/config.cfg") << "[options]\nboardsUrl=http://127.0.0.1:" << port << "\nboardsName=Ada\n";
    std::ofstream(dir + "/" + kBoardsQueueFile) << "[pending]\n" << file << "=1\n";
    std::ofstream(dir + "/" + file) << "a best run\n";
    {
        Scenario s({}, dir);  // its start sends the queued upload
        ASSERT_TRUE(s.ok());
        s.game().online.kept.push_back(file);  // a newer best of level1, kept before the answer
        s.run(1);
        EXPECT_EQ(uploads.load(), 2);
        EXPECT_EQ(s.game().online.resultLine, "BOARD: BUSY, WILL RETRY");
    }
    fake.stop();
    serving.join();

    SaveFolder folder(dir);
    folder.open(kBoardsQueueFile);
    EXPECT_EQ(folder.read("pending", file, 0), 1) << "the newer best was struck off the queue";
    static_cast<void>(folder.close());
}

}  // namespace
}  // namespace orb::test

#endif
