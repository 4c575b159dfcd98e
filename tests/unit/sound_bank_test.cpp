#include "art/sound_bank.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "art/music_synth.hpp"

namespace orb {
namespace {

TEST(SoundBank, FollowingTracksGoThroughTheRunBackToTheMenu) {
    int t = track::menu;
    std::vector<int> heard;
    for (int i = 0; i < 8 && (i == 0 || t != track::menu); ++i, t = followingTrack(t)) heard.push_back(t);
    EXPECT_EQ(heard, (std::vector<int>{track::menu, track::level1, track::level3, track::level5, track::level7,
                                       track::level9, track::level11}));
    for (int special : {track::snailLevel, track::secretLevel4, track::secretLevel5})
        EXPECT_EQ(followingTrack(special), track::menu);
}

// With a worker, asking for a track never waits: it comes back as silence of its length
// until the worker has made it; a track the player has moved away from leaves the bank.
TEST(SoundBank, WorkerMakesTracksAheadAndDropsTheOnesLeft) {
    SoundBank bank;
    bank.startWorker();
    const auto first = bank.get(track::snailLevel);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->pending());
    EXPECT_EQ(first->size(), musicTrackSamples(track::snailLevel));
    std::shared_ptr<const Pcm> made = first;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (made->pending() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        made = bank.get(track::snailLevel);
    }
    ASSERT_FALSE(made->pending());
    EXPECT_EQ(made->size(), first->size());
    EXPECT_EQ(made->compact.size(), 2 * made->size());  // kept as 16-bit stereo samples

    bank.get(track::secretLevel5);  // snailLevel is neither this nor its follower (the menu's)
    // What the bank may hold now: the menu's and the new track, once made, but not snailLevel's.
    const std::size_t menu = 2 * musicTrackSamples(track::menu) * sizeof(std::int16_t);
    const std::size_t next = 2 * musicTrackSamples(track::secretLevel5) * sizeof(std::int16_t);
    const std::size_t left = bank.musicBytes();
    EXPECT_TRUE(left == 0 || left == menu || left == next || left == menu + next) << left;
    EXPECT_FALSE(made->pending());  // whoever still holds it keeps it whole
}

// In a level the bank holds that level's track and the next level's, not the menu's, which
// the player heard last: one track less held through the level.
TEST(SoundBank, ALevelKeepsItsTrackAndTheNextOnly) {
    SoundBank bank;
    bank.startWorker();
    bank.get(track::menu);
    bank.get(track::level3);
    const auto bytes = [](int t) { return 2 * musicTrackSamples(t) * sizeof(std::int16_t); };
    const std::size_t wanted = bytes(track::level3) + bytes(track::level5);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (bank.musicBytes() < wanted && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(bank.musicBytes(), wanted);
    EXPECT_FALSE(bank.get(track::level3)->pending());
}

// Between the sound device's opening and the worker's start (the first frame), a track is
// handed out as silence of its length instead of being made on the spot.
TEST(SoundBank, ATrackAskedForBeforeTheWorkerStartsIsSilentUntilMade) {
    SoundBank bank;
    bank.expectWorker();
    const auto t = bank.get(track::level1);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->pending());
    EXPECT_EQ(t->size(), musicTrackSamples(track::level1));
    EXPECT_EQ(bank.musicBytes(), 0u);
}

// A game without a sound device makes no music: its worker makes the effects, and every
// track is a short silent loop from the start, never pending.
TEST(SoundBank, WithoutASoundDeviceTracksAreSilentLoopsAndEffectsAreReal) {
    SoundBank bank;
    bank.silenceMusic();
    bank.startWorker();
    for (int t : {track::menu, track::level1}) {
        const auto pcm = bank.get(t);
        ASSERT_NE(pcm, nullptr);
        EXPECT_FALSE(pcm->pending());
        EXPECT_LT(pcm->size(), musicTrackSamples(t));
        EXPECT_TRUE(std::all_of(pcm->samples.begin(), pcm->samples.end(), [](float v) { return v == 0; }));
    }
    EXPECT_LT(bank.musicBytes(), musicTrackSamples(track::menu));  // under a tenth of the menu's real samples
    const auto crash = bank.get(snd::destroyed);
    ASSERT_NE(crash, nullptr);
    EXPECT_TRUE(std::any_of(crash->samples.begin(), crash->samples.end(), [](float v) { return v != 0; }));
}

}  // namespace
}  // namespace orb
