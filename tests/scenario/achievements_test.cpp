// Unlocking achievements, the toast that announces them, and the debug keys.
#include <filesystem>

#include "game/achievements/achievement_toast.hpp"
#include "game/achievements/unlock.hpp"
#include "platform/ini_file.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

// Refers to the fields inside the entity, so a test can keep it and see new values after each run,
// as long as the entity lives.
AchievementToastFields& toast(Entity* e) { return e->fieldsOf<AchievementToastFields>(); }

bool soundPlaying(Scenario& s, int sound) {
    for (const PlayingSound& p : s.game().audio().playing())
        if (p.sound == sound) return true;
    return false;
}

int storeCalls(Scenario& s, const std::string& call) {
    int n = 0;
    for (const ServiceCall& c : *s.game().store().calls()) n += c.call == call;
    return n;
}

// Gives -1 when the file or the key is missing, which no stored 0 or 1 can be mistaken for. `n`
// counts from 1 as the file does, while g.ach counts from 0: ach[8] is stored as ach9.
double storedFlag(const std::string& dir, int n) {
    auto text = SaveFolder(dir).rawContent("runs.runs");
    return text ? IniDocument::parse(*text).readReal("ach", "ach" + std::to_string(n), -1) : -1;
}

TEST(AchievementToast, RisesFlashesSinksAndEnds) {
    Scenario s({"--room", "testRoom"});
    s.run(1);
    unlockAchievement(s.game(), ach::noDeaths);
    Entity* e = s.first("achievementToast");
    ASSERT_NE(e, nullptr);
    const AchievementToastFields& f = toast(e);
    EXPECT_EQ(f.stringAch, "Beat a level without dying");
    EXPECT_EQ(f.xPos, 192);
    EXPECT_EQ(f.yPos, 216);
    EXPECT_EQ(e->depth, -999);
    // After frame count n is drawn: height and flash positions.
    struct Case { int frames; double yPos, flashxPos, flash2xPos; bool sound; };
    // The toast rises half a pixel a frame from 216 for 19 frames, to 206.5, rests there through
    // frame 120, then sinks at the same rate: 207 at frame 121 and 226 at 159. The flashes wait
    // through frame 20 and then move 20 pixels a frame in opposite directions, so at frame 30 they
    // have made ten steps: -146 + 200 = 54 and 424 - 200 = 224.
    const Case cases[] = {{1, 215.5, -146, 424, false},  {19, 206.5, -146, 424, false}, {20, 206.5, -146, 424, false},
                          {21, 206.5, -126, 404, false}, {29, 206.5, 34, 244, false},   {30, 206.5, 54, 224, true},
                          {120, 206.5, 1854, -1576, false}, {121, 207, 1874, -1596, false}, {159, 226, 2634, -2356, false}};
    int drawn = 0;
    for (const Case& c : cases) {
        // The table counts frames from the start, so only the difference is run: one frame from 19
        // to 20, ninety from 30 to 120.
        s.run(c.frames - drawn);
        drawn = c.frames;
        // `f` refers into this entity, so the test must stop here if the toast is gone or is
        // another one.
        ASSERT_EQ(s.first("achievementToast"), e) << c.frames;
        EXPECT_EQ(f.frameCount, c.frames);
        EXPECT_DOUBLE_EQ(f.yPos, c.yPos) << c.frames;
        EXPECT_EQ(f.flashxPos, c.flashxPos) << c.frames;
        EXPECT_EQ(f.flash2xPos, c.flash2xPos) << c.frames;
        if (c.frames <= 30) {
            EXPECT_EQ(soundPlaying(s, 18), c.sound) << "sound 18 on the 30th frame, " << c.frames;
        }
    }
    s.run(1);
    EXPECT_EQ(s.count("achievementToast"), 0) << "gone after 160 frames";
}

TEST(AchievementToast, OutlivesTheRoomAndFreezesWhilePaused) {
    Scenario s({"--room-file", fixture("level/level1.room"), "--room", "level1"});
    keepAsShipped(s);
    s.run(1);
    unlockAchievement(s.game(), ach::noSlowMotion);
    Entity* e = s.first("achievementToast");
    ASSERT_NE(e, nullptr);
    s.run(10);
    ASSERT_EQ(toast(e).frameCount, 10);
    // The toast began after frame 1, so its count is one behind the frame number: Escape on frame
    // 13 stops it at 12.
    s.script("13 down Escape\n14 up Escape\n");
    s.run(20);
    ASSERT_EQ(s.game().g.pause, 1);
    EXPECT_FALSE(e->active);
    EXPECT_EQ(toast(e).frameCount, 12) << "frozen while paused";
    // Lifts the pause directly and leaves the level at the same time. Of the five frames that
    // follow, four are counted: 12 + 4 = 16.
    s.game().g.pause = 0;
    s.game().rt.gotoRoom(s.game().rt.roomIndex("room_mainMenu"));
    s.run(5);
    EXPECT_EQ(s.room(), "room_mainMenu");
    ASSERT_EQ(s.first("achievementToast"), e) << "the toast goes on in the next room";
    // The controller wakes entities in its final pass, so the first frame after the pause skips a draw.
    EXPECT_EQ(toast(e).frameCount, 16);
}

TEST(UnlockAchievement, FirstUnlockToastsLaterOnesOnlyReportAndWrite) {
    std::string dir = freshSaveDir();
    Scenario s({"--room", "testRoom"}, dir);
    s.run(1);
    unlockAchievement(s.game(), ach::under45Seconds);
    EXPECT_EQ(s.game().g.ach[8], 1);
    EXPECT_EQ(s.game().g.achievementToastString, "Beat a level in under 45 seconds");
    EXPECT_EQ(s.count("achievementToast"), 1);
    EXPECT_EQ(storeCalls(s, "setAchievement"), 1);
    EXPECT_EQ(storedFlag(dir, 9), 1);
    // Again with the flag at 1: no toast and no new toast text, but reported and written again.
    std::filesystem::remove(dir + "/runs.runs");
    // A marker text: if the second unlock set the toast text again, this would be overwritten. In
    // the same way, the file removed just above can only come back through a new write.
    s.game().g.achievementToastString = "set elsewhere";
    unlockAchievement(s.game(), ach::under45Seconds);
    EXPECT_EQ(s.count("achievementToast"), 1);
    EXPECT_EQ(s.game().g.achievementToastString, "set elsewhere");
    EXPECT_EQ(storeCalls(s, "setAchievement"), 2);
    EXPECT_EQ(storedFlag(dir, 9), 1);
    // The last console call has to be the commit, so nothing else may be called on the console
    // after it.
    const auto& commits = *s.game().console().calls();
    EXPECT_EQ(commits.back().call, "commitSaveData");
}

TEST(UnlockAchievement, TwoAtOnceStackTenPixelsApart) {
    Scenario s({"--room", "testRoom"});
    s.run(1);
    unlockAchievement(s.game(), ach::noDeaths);
    unlockAchievement(s.game(), ach::noSlowMotion);
    auto toasts = s.all("achievementToast");
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toast(toasts[0]).yPos, 216);
    EXPECT_EQ(toast(toasts[1]).yPos, 206);
    EXPECT_EQ(toast(toasts[1]).stringAch, "Beat a level without slow motion");
    // Both have risen by the same 9.5 pixels by now, so the gap from the start must still be
    // there.
    s.run(30);
    EXPECT_EQ(toast(toasts[0]).yPos - toast(toasts[1]).yPos, 10) << "each keeps its own height";
}

TEST(Debug, F10TogglesTheHudAndTheChordResetsTheStore) {
    std::string dir = freshSaveDir();
    Scenario s({"--room", "testRoom"}, dir);
    s.run(1);
    unlockAchievement(s.game(), ach::tenCollectibles);
    // F10 goes down on frames 3, 6 and 8, which takes hideHud through 1, 0 and 1. J joins the held
    // Shift and K on frame 15, but P was let go on 14, so the chord is complete only with the new
    // press on 17.
    s.script("3 down F10\n4 up F10\n6 down F10\n7 up F10\n8 down F10\n"
             // P alone, then P with Shift and K but no J: nothing.
             "10 down P\n11 up P\n12 down Shift\n12 down K\n13 down P\n14 up P\n"
             "15 down J\n17 down P\n");
    s.run(2);  // frame 3
    EXPECT_EQ(s.game().g.hideHud, 1);
    s.run(1);
    EXPECT_EQ(s.game().g.hideHud, 1) << "held, not pressed again";
    s.run(2);
    EXPECT_EQ(s.game().g.hideHud, 0);
    s.run(2);
    EXPECT_EQ(s.game().g.hideHud, 1);
    s.run(7);  // frame 15
    EXPECT_EQ(storeCalls(s, "resetAllStats"), 0);
    s.run(2);  // frame 17
    EXPECT_EQ(storeCalls(s, "resetAllStats"), 1);
    s.run(3);
    EXPECT_EQ(storeCalls(s, "resetAllStats"), 1) << "once per press";
    EXPECT_EQ(s.game().g.ach[2], 1) << "the flags stay";
    EXPECT_EQ(storedFlag(dir, 3), 1);
    // The flag in memory is still 1 after the store reset, so this takes the path of a repeated
    // unlock: the store hears of it, but no toast is made.
    unlockAchievement(s.game(), ach::tenCollectibles);
    EXPECT_EQ(storeCalls(s, "setAchievement"), 2) << "reported to the store again";
    EXPECT_EQ(s.count("achievementToast"), 1) << "without a second toast";
}

}  // namespace
}  // namespace orb::test
