// Replay files: what the game writes reads back equal, and every broken header is refused
// with the line it is on.
#include <gtest/gtest.h>

#include <fstream>

#include "game/speedrun/replay_file.hpp"
#include "platform/temp_folder.hpp"

namespace orb {
namespace {

// The text written from this has one item per line, and the expected line numbers further down
// count on it: format 1, build 2, room 3, mode 4, seed 5, frames 6, time 7, deaths 8, the sets 9
// and 10, the hashes 11 to 13, events 14, the script 15 and 16. Adding a set or a hash here moves
// the numbers after it.
ReplayFile sample() {
    ReplayFile r;
    r.build = "0.1.0";
    r.room = "level3";
    r.mode = GameMode::solo;
    r.solo = SoloMode::solospeedrun;
    // The largest unsigned 64-bit value, 2^64 - 1: a trip through a double or a signed integer
    // would change it, and one more is the overflow case of the refusal table.
    r.seed = 18446744073709551615ull;
    r.frames = 620;
    r.time = 590;
    r.deaths = 1;
    r.sets = {{"shipSprite", "2"}, {"key_left", "65"}};
    // Hash frames must rise and the last must equal frames, here 620. The zero hash shows that
    // leading zeros are written, since the refusal table looks for it as sixteen digits.
    r.hashes = {{300, 0x0123456789abcdefull}, {600, 0}, {620, 0xffffffffffffffffull}};
    r.events = "2 down Space\n40 up Space\n";
    return r;
}

TEST(ReplayFile, WhatIsWrittenReadsBackEqual) {
    const std::string text = replayFileText(sample());
    std::string error;
    auto r = parseReplayFile(text, "t.replay", error);
    ASSERT_TRUE(r) << error;
    // Writing the parsed file again compares whatever the text carries in one step. The checks
    // after it pin single values, because a mistake made alike in writing and reading would still
    // give equal texts.
    EXPECT_EQ(replayFileText(*r), text);
    EXPECT_EQ(r->seed, 18446744073709551615ull);
    EXPECT_EQ(r->mode, GameMode::solo);
    EXPECT_EQ(r->solo, SoloMode::solospeedrun);
    ASSERT_EQ(r->hashes.size(), 3u);
    EXPECT_EQ(r->hashes[0].hash, 0x0123456789abcdefull);
    ASSERT_EQ(r->script.events().size(), 2u);
    EXPECT_EQ(r->script.events()[1].frame, 40);
    EXPECT_EQ(r->sets[1], (std::pair<std::string, std::string>{"key_left", "65"}));
}

// Each case changes one line of the sample; the error names the line.
TEST(ReplayFile, RefusesBrokenFilesNamingTheLine) {
    struct Case {
        std::string from, to;
        const char* problem;
    };
    // Several edits sit just past a limit. Seed 18446744073709551616 is one more than 64 bits
    // hold, hash 200 comes after hash 300, and hash 610 rises from 600 but falls short of frame
    // 620, which is reported at the events line, 14, where the hashes end.
    const Case cases[] = {
        {"orbivane replay 1", "orbivane replay 2", "t.replay:1: replay format 2 is not known"},
        {"orbivane replay 1", "some other file", "t.replay:1: not a replay file"},
        {"seed 18446744073709551615", "seed 18446744073709551616", "t.replay:5: seed needs a whole number"},
        {"frames 620", "frames 1", "t.replay:6: frames needs a whole number"},
        {"frames 620", "frames 99999999999", "t.replay:6: frames needs a whole number"},
        {"time 590", "time nan", "t.replay:7: time needs a number of frames"},
        {"deaths 1", "deaths -1", "t.replay:8: deaths needs a number"},
        {"mode solo solospeedrun", "mode solo fast", "t.replay:4: expected: mode GAMEMODE SOLOMODE"},
        {"set shipSprite=2", "set =2", "t.replay:9: expected: set FIELD=VALUE"},
        {"hash 600 0000000000000000", "hash 600 00000000000000", "t.replay:12: expected: hash FRAME HEX16"},
        {"hash 600 0000000000000000", "hash 200 0000000000000000", "t.replay:12: hash frames must rise"},
        {"hash 620 ffffffffffffffff", "hash 610 ffffffffffffffff", "t.replay:14: the last hash must be at the end frame"},
        {"room level3\n", "room level3\nroom level4\n", "t.replay:4: room given twice"},
        {"deaths 1\n", "", "the header needs build, room, mode, seed, frames, time and deaths"},
        {"events\n2 down Space\n40 up Space\n", "", "no events line"},
        {"40 up Space", "40 up Nothing", "t.replay:16: unknown key 'Nothing'"},
        {"build 0.1.0", "colour blue", "t.replay:2: unknown header line 'colour'"},
    };
    const std::string good = replayFileText(sample());
    for (const Case& c : cases) {
        std::string text = good;
        const auto at = text.find(c.from);
        // Guards the table against a change in the written format: with no match there would be
        // nothing to edit, and replace() would throw on npos.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        std::string error;
        EXPECT_FALSE(parseReplayFile(text, "t.replay", error)) << c.to;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.to << " gave: " << error;
    }
}

TEST(ReplayFile, ByteOrderMarksBeforeTheFirstLineAreNotText) {
    const std::string text = replayFileText(sample());
    for (const std::string& mark : {std::string("\xEF\xBB\xBF"), std::string("\xEF\xBB\xBF\xEF\xBB\xBF")}) {
        std::string error;
        auto r = parseReplayFile(mark + text, "t.replay", error);
        ASSERT_TRUE(r) << error;
        EXPECT_EQ(replayFileText(*r), text);
    }
    std::string error;
    EXPECT_FALSE(parseReplayFile("x\xEF\xBB\xBF" + text, "t.replay", error));  // only at the very start
}

// A replay is as large as the attempt log lets one be; the ghost and --verify read no larger
// file, in memory or on disk, whatever else it holds.
TEST(ReplayFile, FilesOverTheBoundAreRefusedWhole) {
    const std::string good = replayFileText(sample());
    // Fills up to exactly size bytes with one comment line, so the length is the one thing that
    // can make the file invalid. The 3 is the "# " and the newline around the x's. The size must
    // be at least good.size() + 3, or the unsigned subtraction wraps.
    auto padded = [&](std::size_t size) {
        std::string comment = "# " + std::string(size - good.size() - 3, 'x') + "\n";
        return good + comment;
    };
    TemporaryFolder scratch;
    ASSERT_FALSE(scratch.path().empty());
    const std::string path = scratch.path() + "/best_level3.replay";
    // The bound is inclusive: a file of kMaxReplayBytes is accepted and one byte more is refused.
    for (const std::size_t size : {kMaxReplayBytes, kMaxReplayBytes + 1}) {
        const std::string text = padded(size);
        ASSERT_EQ(text.size(), size);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before readReplayFile opens the same path.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        const bool fits = size <= kMaxReplayBytes;
        std::string error;
        EXPECT_EQ(parseReplayFile(text, "t.replay", error).has_value(), fits) << size << ": " << error;
        EXPECT_EQ(readReplayFile(path, error).has_value(), fits) << size << ": " << error;
        if (!fits) {
            EXPECT_NE(error.find("larger than a replay can be"), std::string::npos) << error;
        }
    }
}

TEST(ReplayFile, PersonalBestLivesBesideTheRecords) {
    EXPECT_EQ(personalBestReplayPath("/save", "level3"), "/save/best_level3.replay");
}

}  // namespace
}  // namespace orb
