// Level 1 won in the window by typed keys: the presses of its stored replay are typed as key
// events, each sent when the game's own frame counter (its state block for auto splitters,
// read from outside as a timer would) shows the frame before the one it is meant for. The
// window records what it received, and the headless game, played with that recording, wins
// the level too: what the window played is what the deterministic game plays.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "game/app/session.hpp"
#include "game/core/game.hpp"
#include "platform/splitter_block.hpp"
#include "x_session.hpp"
#include "game/level/level_kinds.hpp"

namespace orb::xtest {
namespace {

namespace fs = std::filesystem;

constexpr auto kFramePoll = std::chrono::microseconds(250);  // a frame is 16.7 ms
constexpr long long kAfterLastPress = 240;  // frames the win may come after the last press
constexpr long long kLevelEndFrames = 120;   // the level-won fade and the change of room, with room to spare
constexpr int kAttempts = 3;

struct Press {
    long long frame = 0;
    std::string commands;  // xdotool commands for the key changes of that frame
};

// The replay's key changes by frame, as xdotool commands.
std::vector<Press> pressesOf(const std::string& path) {
    const std::map<std::string, std::string> keys = {{"Space", "space"}, {"Left", "Left"}, {"Right", "Right"}};
    std::map<long long, std::string> byFrame;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        long long frame = 0;
        std::string what, key;
        if (line.empty() || line[0] == '#' || !(words >> frame >> what >> key) || !keys.count(key)) continue;
        std::string& c = byFrame[frame];
        c += (c.empty() ? "" : " ") + std::string(what == "down" ? "keydown" : "keyup") + " --delay 0 " + keys.at(key);
    }
    std::vector<Press> out;
    for (auto& [frame, commands] : byFrame) out.push_back({frame, commands});
    return out;
}

// A frame's key changes in one order, whatever order a file gave them in.
std::vector<std::string> changesOf(const std::string& commands) {
    std::istringstream words(commands);
    std::vector<std::string> out;
    std::string what, delay, zero, key;
    while (words >> what >> delay >> zero >> key) out.push_back(what + " " + key);
    std::sort(out.begin(), out.end());
    return out;
}

// The same key changes, each the same number of frames after the first; the game may have
// been stopped, its level won, before the last ones came in.
bool sameSpacing(const std::vector<Press>& got, const std::vector<Press>& meant) {
    if (got.empty() || got.size() > meant.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (changesOf(got[i].commands) != changesOf(meant[i].commands) ||
            got[i].frame - got[0].frame != meant[i].frame - meant[0].frame)
            return false;
    return true;
}

struct Headless {
    bool won = false;
    double deaths = 0;
    std::string roomAfter;
};

// The recording played in the headless game, as `--input` plays it.
Headless playHeadless(const fs::path& recording, const fs::path& saveDir, long long frames) {
    Headless h;
    std::string error;
    auto options = parseCommandLine({"--headless", "--frames", "0", "--room", "level1", "--set", "gameMode=unlimited",
                                     "--input", recording.string(), "--save-dir", saveDir.string()},
                                    error);
    auto session = options ? Session::create(*options, error) : nullptr;
    EXPECT_TRUE(session) << error;
    if (!session) return h;
    Game& g = session->game();
    while (session->framesRun() < frames) {
        session->frame();
        if (g.rt.first(levelKinds(g).win)) h.won = true;
        if (h.won && g.rt.currentRoomName() != "level1") break;
    }
    h.deaths = g.g.deaths;
    h.roomAfter = g.rt.currentRoomName();
    return h;
}

struct WindowRun {
    int late = 0;  // presses typed after the frame they were meant for
    bool won = false;
    std::uint64_t deaths = 0;
    long long frame = 0;  // the window's frame when the win (or a death) was seen
    std::string notPermitted;  // why this machine does not let the test read the game's memory
};

// One attempt in the window: the presses typed against the game's frame counter until the
// level is won or the ship dies.
void playInWindow(const XServer& x, const fs::path& dir, const fs::path& recording, const std::vector<Press>& presses,
                  WindowRun& run) {
    GameProcess game(x, dir.string(),
                     {"--room", "level1", "--set", "gameMode=unlimited", "--record", recording.string()});
    const std::string w = game.waitForWindow(ORBIVANE_APP_ID);
    ASSERT_FALSE(w.empty()) << "no window: " << game.stderrText();
    x.tool({"xdotool", "windowfocus", w});
    KeyTyper typer(x);
    ASSERT_TRUE(typer.running()) << "xdotool did not start";

    // The game's frame counter, read as a timer reads it; the level is entered at the end of
    // the first frame, so from frame 2 on the ship waits at its start.
    ReadError readError{};
    std::optional<FoundBlock> found;
    std::optional<SplitterLayout> block;
    const bool counting = waitUntil([&] {
        found = findSplitterBlock(game.pid(), readError);
        return (found && found->block.fields.frame >= 2) || readError == ReadError::notPermitted;
    });
    if (readError == ReadError::notPermitted) {
        run.notPermitted = readErrorText(readError, game.pid());
        return;
    }
    ASSERT_TRUE(counting) << "the game's frame counter: " << readErrorText(readError, game.pid());
    auto read = [&] {
        block = readSplitterBlock(game.pid(), found->address, readError);
        return block.has_value();
    };
    ASSERT_TRUE(read());
    // Replay frame F is meant for window frame base + F: it is typed once frame base + F − 1
    // has run, so it waits for the next frame's look at the keys.
    const long long base = (long long)block->fields.frame;
    for (const Press& p : presses) {
        const long long due = base + p.frame - 1;
        // Polled far more often than waitUntil polls: a frame is only 16.7 ms.
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        while (read() && (long long)block->fields.frame < due && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(kFramePoll);
        ASSERT_TRUE(block) << readErrorText(readError, game.pid());
        ASSERT_GE((long long)block->fields.frame, due) << "the game stopped counting frames";
        // The game is held still while the keys go out, so that its next look at them, which
        // comes after it has shown the frame just counted, finds them whatever the machine's load.
        ::kill(game.pid(), SIGSTOP);
        if (read() && (long long)block->fields.frame > due) ++run.late;
        const bool sent = typer.sendAndConfirm(p.commands);
        ::kill(game.pid(), SIGCONT);
        ASSERT_TRUE(sent) << "xdotool did not type " << p.commands;
    }
    // The win: the level-won fade starts, with no death on the way.
    const long long lastDue = base + presses.back().frame + kAfterLastPress;
    ASSERT_TRUE(waitUntil([&] {
        return !read() || (block->fields.flags & splitterFlag::levelWon) != 0 || block->fields.deaths > 0 ||
               (long long)block->fields.frame > lastDue;
    })) << "the game stopped counting frames";
    ASSERT_TRUE(block) << readErrorText(readError, game.pid());
    run.won = (block->fields.flags & splitterFlag::levelWon) != 0;
    run.deaths = block->fields.deaths;
    run.frame = (long long)block->fields.frame;
    EXPECT_EQ(game.stop(), 0) << game.stderrText();
    // A key the X server hands on only after the game's next look at the keys is late too,
    // though it was typed in time: the recording shows the frame each change really came in.
    if (!sameSpacing(pressesOf(recording.string()), presses)) ++run.late;
}

TEST(WindowFirstLevel, Level1IsWonByTypedKeysAndItsRecordingWinsHeadless) {
    if (const std::string missing = missingTools(); !missing.empty())
        GTEST_SKIP() << "the windowed game checks need " << missing;
    const fs::path dir = fs::path(ORBIVANE_TEST_SCRATCH) / "window" / "WindowFirstLevel";
    const fs::path recording = dir / "received.input";
    const std::vector<Press> presses = pressesOf(std::string(ORBIVANE_DATA_DIR) + "/replays/level1.input");
    ASSERT_GT(presses.size(), 10u);
    XServer x(1920, 1080);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";

    // A loaded machine may keep this test from running for a whole frame, so that a press
    // goes out a frame late and the window plays another flight than the replay: such an
    // attempt says nothing of the game and is made again, a few times at most.
    WindowRun run;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        fs::remove_all(dir);
        fs::create_directories(dir / "save");
        run = {};
        playInWindow(x, dir, recording, presses, run);
        if (!run.notPermitted.empty()) GTEST_SKIP() << "the game's frame counter: " << run.notPermitted;
        if (HasFatalFailure() || run.late == 0) break;
        std::printf("attempt %d: %d presses were typed or came in a frame late; trying again\n", attempt, run.late);
    }
    ASSERT_FALSE(HasFatalFailure());
    // A machine this loaded cannot show what the game does with on-time keys; that is no
    // fault of the game, so the check says so instead of failing.
    if (run.late > 0) GTEST_SKIP() << "every attempt had presses typed a frame late (the machine is too busy)";
    EXPECT_TRUE(run.won) << "level 1 was not won in the window by frame " << run.frame;
    EXPECT_EQ(run.deaths, 0u);

    ASSERT_TRUE(fs::exists(recording)) << "no recording";
    const Headless h = playHeadless(recording, dir / "headless", run.frame + kLevelEndFrames);
    EXPECT_TRUE(h.won) << "the recording (" << recording << ") does not win headless";
    EXPECT_EQ(h.deaths, 0);
    EXPECT_EQ(h.roomAfter, "level2") << "the level end never came";
    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace orb::xtest
