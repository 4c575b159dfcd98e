// Effects and music through the game's audio routines, read back from the mixer.
#include "game/core/audio_routines.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

// Filters the mixer's list by sound number, which lets a test tell three states apart: no entry
// means not playing, one entry means playing even if silent, and more than one means the sound was
// started on top of itself.
std::vector<PlayingSound> instances(Scenario& s, int sound) {
    std::vector<PlayingSound> out;
    for (const auto& p : s.game().audio().playing())
        if (p.sound == sound) out.push_back(p);
    return out;
}

// Returns -1 when the sound is not playing, so that a silent instance, gain 0, cannot be mistaken
// for a missing one. Only the first instance is read, so tests check the count separately.
double gainOf(Scenario& s, int sound) {
    auto v = instances(s, sound);
    return v.empty() ? -1 : v.front().gain;
}

// A sound effect named as a room's music would loop as music: only tracks and keep pass.
TEST(Music, RoomFileMusicIsATrackOrKeep) {
    const struct {
        const char* line;
        bool accepted;
    } kCases[] = {{"music 13", true}, {"music 21", true}, {"music keep", true},
                  {"music 1", false}, {"music 9", false}, {"music 0", false}, {"music 29", false}};
    for (const auto& c : kCases) {
        const std::string room = writeRoom(std::string(c.line) + "\nplayer 100 100\ncollectible 300 100\n");
        std::vector<std::string> args = {"--headless", "--frames", "1", "--room-file", room, "--save-dir", freshSaveDir()};
        std::string error;
        auto options = parseCommandLine(args, error);
        // Options parse for the rejected rooms too; the refusal has to come from Session::create,
        // which reads the room.
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(Session::create(*options, error) != nullptr, c.accepted) << c.line << ": " << error;
        if (!c.accepted) {
            EXPECT_NE(error.find(".room:3: "), std::string::npos) << error;
        }
    }
}

TEST(Music, SameTrackKeepsPlayingFromLevel1ToLevel2) {
    Scenario s({"--room-file", fixture("audio/level1_won.room"), "--room-file", fixture("audio/level2_open.room"),
                "--room", "level1"});
    s.run(1);
    ASSERT_EQ(instances(s, 13).size(), 1u);
    // Checking after every frame catches a gap, a second copy or a dip in gain during the room
    // change. The room check after the loop proves that the change fell within these frames.
    for (int i = 0; i < 70; ++i) {
        s.run(1);
        ASSERT_EQ(instances(s, 13).size(), 1u) << "frame " << s.frame();
        EXPECT_DOUBLE_EQ(gainOf(s, 13), 0.8);
    }
    EXPECT_EQ(s.room(), "level2");
}

TEST(Music, SwitchFadesTheOldTrackOver500msAndBringsTheNewInAtOnce) {
    Scenario s({});
    Game& g = s.game();
    playMusic(g, track::level1);
    s.run(5);
    playMusic(g, track::menu);
    // Read before another frame runs, so the new track must have its full gain from the call
    // itself.
    EXPECT_DOUBLE_EQ(gainOf(s, 16), 0.8);
    s.run(15);  // 250 ms
    // At 60 frames a second, 15 frames are half of the 500 ms fade: 0.8 * 0.5 = 0.4. One frame
    // moves the gain by about 0.027, so the tolerance is less than a frame.
    EXPECT_NEAR(gainOf(s, 13), 0.4, 0.02);
    s.run(15);
    EXPECT_NEAR(gainOf(s, 13), 0.0, 1e-9);
    EXPECT_EQ(instances(s, 13).size(), 1u) << "tracks are never stopped";
    EXPECT_EQ(g.g.songPlaying, 16);
}

TEST(Music, ASilentTrackResumesInsteadOfRestarting) {
    Scenario s({});
    Game& g = s.game();
    playMusic(g, track::level1);
    s.run(30);
    playMusic(g, 14);
    // One second is twice the fade, so track 13 is at gain 0 but still listed when it is asked for
    // again.
    s.run(60);
    playMusic(g, 13);
    EXPECT_EQ(instances(s, 13).size(), 1u);
    EXPECT_DOUBLE_EQ(gainOf(s, 13), 0.8);
    EXPECT_EQ(instances(s, 14).size(), 1u);
    // The same track asked for again only sets its gain.
    g.g.musVolume = 0.5;
    playMusic(g, 13);
    EXPECT_DOUBLE_EQ(gainOf(s, 13), 0.5);
    EXPECT_EQ(instances(s, 13).size(), 1u);
}

TEST(Music, ZeroVolumeStartsNothingButRemembersTheTrack) {
    Scenario s({});
    Game& g = s.game();
    g.g.musVolume = 0;
    playMusic(g, 15);
    EXPECT_TRUE(instances(s, 15).empty());
    EXPECT_EQ(g.g.songPlaying, 15);
    // The options raise the volume and call the quick switch to the menu track.
    g.g.musVolume = 0.6;
    playMusic_fast(g, 16);
    EXPECT_DOUBLE_EQ(gainOf(s, 16), 0.6);
    // Disabling music acts like zero volume here: the track does not start, but songPlaying still
    // changes.
    g.g.musEnable = 0;
    playMusic_fast(g, 13);
    EXPECT_TRUE(instances(s, 13).empty());
    EXPECT_EQ(g.g.songPlaying, 13);
}

TEST(Music, QuickSwitchSilencesTheOldTrackAtOnce) {
    Scenario s({});
    Game& g = s.game();
    playMusic(g, 13);
    playMusic_fast(g, 16);
    // No frame has run since the switch, so even a very short fade would fail here.
    EXPECT_DOUBLE_EQ(gainOf(s, 13), 0.0);
    EXPECT_DOUBLE_EQ(gainOf(s, 16), 0.8);
}

TEST(Effects, RepeatCutsOffAndVolumeZeroStillPlays) {
    Scenario s({});
    Game& g = s.game();
    playSound(g, snd::pickup4);
    playSound(g, snd::pickup4);
    EXPECT_EQ(instances(s, 5).size(), 1u);
    // Unlike music, an effect at volume 0 still starts, at gain 0; only sfxEnable = 0 keeps it
    // from starting.
    g.g.soundVolume = 0;
    playSound(g, snd::pickup2);
    ASSERT_EQ(instances(s, 3).size(), 1u);
    EXPECT_DOUBLE_EQ(gainOf(s, 3), 0.0);
    g.g.sfxEnable = 0;
    playSound(g, snd::pickup3);
    EXPECT_TRUE(instances(s, 4).empty());
    // A one-shot effect ends by itself.
    s.run(120);
    EXPECT_TRUE(instances(s, 5).empty());
}

TEST(Effects, EngineSwellsWithThrustAndFadesOnRelease) {
    Scenario s({"--room-file", fixture("flight/open_room.room"), "--room", "testRoom"});
    s.script("3 down Space\n10 up Space\n");
    s.run(3);
    ASSERT_EQ(instances(s, snd::engine).size(), 1u);
    EXPECT_TRUE(instances(s, snd::engine).front().loop);
    EXPECT_DOUBLE_EQ(gainOf(s, snd::engine), 0.8);
    s.run(7);   // released in frame 10: a 100 ms fade
    // Frame 10 has just run with the release in it; six more frames at 60 a second make up the 100
    // ms.
    s.run(6);
    EXPECT_NEAR(gainOf(s, snd::engine), 0.0, 1e-9);
    EXPECT_EQ(instances(s, snd::engine).size(), 1u) << "the engine loops on at gain 0";
}

TEST(Effects, EngineIsSilencedWithEffectsOffAndByAnExplosion) {
    Scenario off({"--room-file", fixture("flight/open_room.room"), "--room", "testRoom", "--set", "sfxEnable=0"});
    off.script("3 down Space\n");
    off.run(5);
    // The engine loop exists even with effects off, held at gain 0, whereas a one-shot effect is
    // not started at all.
    ASSERT_EQ(instances(off, snd::engine).size(), 1u);
    EXPECT_DOUBLE_EQ(gainOf(off, snd::engine), 0.0);

    // Thrust held straight into a ceiling: the engine is loud when the ship explodes.
    Scenario boom({"--room-file", writeRoom("wall 0 40 xscale=12 yscale=1\nplayer 192 100\ncollectible 20 200\n"),
                   "--room", "testRoom"});
    boom.script("2 down Space\n");
    double before = 0;
    // The frame limit makes a missed crash fail the death count below instead of looping forever.
    for (int i = 0; i < 120 && boom.count("death") == 0; ++i) {
        // Sampled before each frame, so it ends up holding the gain just before the frame of the
        // explosion.
        before = gainOf(boom, snd::engine);
        boom.run(1);
    }
    ASSERT_EQ(boom.count("death"), 1);
    EXPECT_DOUBLE_EQ(before, 0.8);
    EXPECT_DOUBLE_EQ(gainOf(boom, snd::engine), 0.0) << "a 10 ms fade ends within the frame";
    EXPECT_EQ(instances(boom, 1).size(), 1u) << "the destroyed sound plays";
}

TEST(Effects, PickupPlaysOneOfTheSixSounds) {
    Scenario s({"--room-file", fixture("flight/two_pickups.room"), "--room", "testRoom"});
    s.run(2);
    int found = 0;
    for (int sound : {5, 6, 7, 2, 3, 4}) found += int(instances(s, sound).size());
    // Two pickups may draw the same sound, and a repeat cuts off the earlier instance, so one is
    // as valid a count as two.
    EXPECT_GE(found, 1);
    EXPECT_LE(found, 2);
}

}  // namespace
}  // namespace orb::test
