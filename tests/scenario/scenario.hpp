#pragma once
// Scenario runs for tests: a headless session in this process, driven frame by frame with
// an input script given as text, and read back through the game's own state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/core/game.hpp"
#include "game/app/session.hpp"
#include "game/app/state_dump.hpp"

namespace orb::test {

inline std::string fixture(const std::string& name) { return std::string(ORBIVANE_TEST_FIXTURES) + "/" + name; }

// Scratch files of the tests, inside the build tree: suites of several checkouts and build
// types may run on one machine at once.
inline std::filesystem::path scratchDir() { return std::filesystem::path(ORBIVANE_TEST_SCRATCH); }

// A fresh, empty saved-data folder for one test.
inline std::string freshSaveDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = scratchDir() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Input script lines that press `key` on `frame` and let it go on the next.
inline std::string tap(long long frame, const std::string& key) {
    return std::to_string(frame) + " down " + key + "\n" + std::to_string(frame + 1) + " up " + key + "\n";
}

class Scenario {
public:
    // args as on the command line, without --headless/--frames (added here).
    // `rooms`: the room table the game plays, the built-in one unless a test adds rows.
    explicit Scenario(std::vector<std::string> args, const std::string& saveDir = "", std::span<const RoomRow> rooms = kRooms) {
        args.insert(args.begin(), {"--headless", "--frames", "0"});
        if (saveDir.empty()) {
            args.push_back("--save-dir");
            args.push_back(freshSaveDir());
        } else {
            args.push_back("--save-dir");
            args.push_back(saveDir);
        }
        std::string error;
        auto options = parseCommandLine(args, error);
        EXPECT_TRUE(options) << error;
        if (!options) return;
        session_ = Session::create(*options, error, rooms);
        EXPECT_TRUE(session_) << error;
        if (session_) session_->game().canvas.setRasterize(false);
    }
    bool ok() const { return session_ != nullptr; }
    Game& game() { return session_->game(); }
    // Input script lines, frames counted from the first frame of the program.
    void script(const std::string& text) {
        std::string error;
        auto s = InputScript::parse(text, "script", error);
        ASSERT_TRUE(s) << error;
        session_->setScript(std::move(*s));
    }
    void run(long long frames = 1) {
        for (long long i = 0; i < frames; ++i) session_->frame();
    }
    long long frame() const { return session_->framesRun(); }
    Entity* first(const std::string& kind) {
        KindId k = game().kinds.find(kind);
        return k == kNoKind ? nullptr : game().rt.first(k);
    }
    std::vector<Entity*> all(const std::string& kind) {
        std::vector<Entity*> out;
        KindId k = game().kinds.find(kind);
        if (k == kNoKind) return out;
        game().rt.forEach(k, [&](Entity& e) { out.push_back(&e); });
        return out;
    }
    int count(const std::string& kind) { return int(all(kind).size()); }
    std::string room() { return game().rt.currentRoomName(); }
    std::string dump() { return stateDump(game()); }

private:
    std::unique_ptr<Session> session_;
};

// For a test whose fixture layout stands in for a shipped level: the game keeps what the
// level earns (records, achievements, best replays, uploads) as it does for its own layouts.
inline void keepAsShipped(Scenario& s) { s.game().ownLayouts = true; }

// Whether `sound` is among the sounds playing now.
inline bool playing(Scenario& s, int sound) {
    for (const PlayingSound& p : s.game().audio().playing())
        if (p.sound == sound) return true;
    return false;
}

// Enters a room file's testRoom: the first frame ends with the room started, so frame n of
// the level ends after n more frames.
inline std::unique_ptr<Scenario> startIn(const std::string& roomFile) {
    auto s = std::make_unique<Scenario>(std::vector<std::string>{"--room-file", roomFile, "--room", "testRoom"});
    s->run(1);
    return s;
}

inline std::unique_ptr<Scenario> startInFixture(const std::string& name) { return startIn(fixture(name)); }

// A one-off testRoom file (384 x 216) for the running test.
inline std::string writeRoom(const std::string& body) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = scratchDir() / "rooms";
    std::filesystem::create_directories(dir);
    std::string path = (dir / (std::string(info->test_suite_name()) + "_" + info->name() + ".room")).string();
    std::ofstream(path) << "room testRoom\nsize 384 216\n" << body;
    return path;
}

}  // namespace orb::test
