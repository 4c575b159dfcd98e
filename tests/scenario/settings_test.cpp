// The settings and progress files: what a first launch reads and leaves, the writers the
// screens call and the commits that follow them, and hand-edited files.
#include <fstream>

#include "game/core/settings.hpp"
#include "platform/ini_file.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

// Launches headless sessions over prepared save folders and checks what they read, write and
// commit. The launch reads the files inside the Scenario constructor, so a file must be written
// before it to count at launch, and a second Scenario on the same folder acts as the next launch.
// Results are read back from disk through file(), from the game's globals, or from the commits the
// console service recorded.
void writeFile(const std::string& dir, const std::string& name, const std::string& text) {
    std::ofstream(dir + "/" + name) << text;
}

// A missing file parses as an empty document, so every key read from it gives the caller's
// default.
IniDocument file(const std::string& dir, const std::string& name) {
    return IniDocument::parse(SaveFolder(dir).rawContent(name).value_or(""));
}

// Counts from the start of the session, launch included; tests of a single call therefore compare
// with a count taken just before it.
int commits(Scenario& s) {
    int n = 0;
    for (const ServiceCall& c : *s.game().console().calls()) n += c.call == "commitSaveData";
    return n;
}

TEST(Settings, FirstLaunchLeavesOnlyTheShipAndCommitsThreeTimes) {
    std::string dir = freshSaveDir();
    Scenario s({}, dir);
    // runs.runs read, config.cfg read, config.cfg write; the keyConfig.cfg read commits nothing.
    EXPECT_EQ(commits(s), 3);
    // Compares the whole text, so any further key written at launch would fail here.
    EXPECT_EQ(*SaveFolder(dir).rawContent("config.cfg"), "[options]\nshipSprite=73\n");
    EXPECT_FALSE(SaveFolder(dir).exists("keyConfig.cfg"));
    EXPECT_FALSE(SaveFolder(dir).exists("runs.runs"));
    // The options screens read the window size again with their own default.
    readOptionsForScreen(s.game());
    const GameGlobals& g = s.game().g;
    EXPECT_EQ(g.screenSize, 4);
    EXPECT_EQ(g.fullscreen, 0);
    EXPECT_EQ(g.musVolume, 0.8);
    EXPECT_EQ(g.soundVolume, 0.8);
    // One more than after the launch: readOptionsForScreen commits once.
    EXPECT_EQ(commits(s), 4);
}

TEST(Settings, EachOptionReadsBackUnchangedWithItsCommit) {
    std::string dir = freshSaveDir();
    writeFile(dir, "config.cfg", "; my settings\n[options]\nunknownKey=5\n");
    Scenario s({}, dir);
    struct Case { Option option; const char* key; double value; bool commits; };
    // This is what seven steps of 0.05 add up to in a double. The comparisons are exact, so the
    // file has to keep enough digits; 0.35 would not match.
    const Case cases[] = {{Option::musVolume, "musVolume", 0.35000000000000003, true},
                          {Option::soundVolume, "soundVolume", 0.05 * 3, true},
                          {Option::screenSize, "screenSize", 8, false},
                          {Option::fullscreen, "fullscreen", 1, false},
                          {Option::shipSprite, "shipSprite", 80, true},
                          {Option::pointerSprite, "pointerSprite", 102, true},
                          {Option::mobileOpacity, "mobileOpacity", 0, true},
                          {Option::ghost, "ghost", 0, false}};
    // Each option is written and read back at once. The bool adds 1 to the expected commits or
    // nothing, so an unexpected commit fails just as a missing one does.
    for (const Case& c : cases) {
        const int before = commits(s);
        writeOption(s.game(), c.option, c.value);
        EXPECT_EQ(optionKey(c.option), c.key);
        EXPECT_EQ(commits(s), before + (c.commits ? 1 : 0)) << c.key;
        EXPECT_EQ(file(dir, "config.cfg").readReal("options", c.key, -1), c.value) << c.key;
    }
    IniDocument doc = file(dir, "config.cfg");
    // Read again after the last write, because each write has to keep the keys stored before it.
    for (const Case& c : cases) EXPECT_EQ(doc.readReal("options", c.key, -1), c.value) << "kept: " << c.key;
    EXPECT_EQ(doc.readReal("options", "unknownKey", -1), 5) << "a key the game does not know survives";
    // The next launch reads what the screens stored.
    Scenario next({}, dir);
    EXPECT_EQ(next.game().g.musVolume, 0.35000000000000003);
    EXPECT_EQ(next.game().g.soundVolume, 0.05 * 3);
    // The stored screenSize comes back as the window's scale.
    EXPECT_EQ(next.game().window().scale(), 8);
    EXPECT_TRUE(next.game().window().fullscreen());
    EXPECT_EQ(next.game().g.shipSprite, 80);
    EXPECT_EQ(next.game().g.pointerSprite, 102);
    EXPECT_EQ(next.game().g.mobileOpacity, 1) << "the touch overlay is back at every launch";
}

TEST(Settings, UnreadableValuesGiveDefaultsAndLeaveTheOtherKeys) {
    std::string dir = freshSaveDir();
    // A word, an empty value and nan each give the default, while the valid fullscreen after them
    // is still read.
    writeFile(dir, "config.cfg", "[options]\nmusVolume=loud\nsoundVolume=\nscreenSize=nan\nfullscreen=1\n");
    // 1e400 is beyond the range of a double, whose largest value is about 1.8e308; the launch has
    // to get past it.
    writeFile(dir, "runs.runs", "[ach]\nach1=yes\nach2=1\n[level3]\nrunTime=1e400\nrunDeaths=2\n");
    Scenario s({}, dir);
    readOptionsForScreen(s.game());
    const GameGlobals& g = s.game().g;
    EXPECT_EQ(g.musVolume, 0.8);
    EXPECT_EQ(g.soundVolume, 0.8);
    EXPECT_EQ(g.screenSize, 4);
    EXPECT_EQ(g.fullscreen, 1);
    EXPECT_EQ(g.ach[0], 0);
    EXPECT_EQ(g.ach[1], 1);
    writeOption(s.game(), Option::musVolume, 0.5);
    IniDocument doc = file(dir, "config.cfg");
    EXPECT_EQ(doc.readReal("options", "musVolume", -1), 0.5);
    EXPECT_EQ(doc.readReal("options", "fullscreen", -1), 1);
    // The file had no shipSprite, so the launch added 73, and the later volume write kept it.
    EXPECT_EQ(doc.readReal("options", "shipSprite", -1), 73);
}

TEST(Settings, AchievementsScreenReadsTheFileNotMemory) {
    std::string dir = freshSaveDir();
    Scenario s({}, dir);
    // Set in memory only, as ach5 in the file's numbering. The file written next holds just ach7,
    // so the read must clear this flag and set ach[6].
    s.game().g.ach[4] = 1;
    writeFile(dir, "runs.runs", "[ach]\nach7=1\n");
    const int before = commits(s);
    readAchievementFlags(s.game());
    EXPECT_EQ(s.game().g.ach[4], 0);
    EXPECT_EQ(s.game().g.ach[6], 1);
    EXPECT_EQ(commits(s), before + 1);
}

// Thrust, then hold a key: the ship's direction after a few frames.
double directionAfterHolding(const std::string& dir, const char* key) {
    Scenario s({"--room-file", fixture("flight/open_room.room"), "--room", "testRoom"}, dir);
    s.script(std::string("3 down Space\n5 down ") + key + "\n");
    // The script never releases a key, so both stay held to the end. Every call runs the same 15
    // frames, which lets the directions be compared for exact equality.
    s.run(15);
    return s.first("player")->direction;
}

TEST(Settings, HandEditedKeyConfigBindsTheTurn) {
    std::string plain = freshSaveDir();
    const double straight = directionAfterHolding(plain, "J");
    const double leftArrow = directionAfterHolding(plain, "Left");
    EXPECT_GT(leftArrow, straight) << "Left turns counter-clockwise by default; J does nothing";
    // A second freshSaveDir() in the same test would return the same folder emptied, so the bound
    // case gets a folder name of its own.
    std::string bound = plain + "_bound";
    std::filesystem::create_directories(bound);
    // 74 is the character code of J. The text also mixes line endings and puts spaces around the
    // equals sign, as a hand edit might.
    writeFile(bound, "keyConfig.cfg", "# my keys\n[keyConfig]\r\nkey_left = 74\r\n");
    EXPECT_EQ(directionAfterHolding(bound, "J"), leftArrow) << "J now turns left";
    EXPECT_EQ(directionAfterHolding(bound, "A"), leftArrow) << "alongside A";
    // Compares the raw bytes, so even a change of line endings would show.
    EXPECT_EQ(*SaveFolder(bound).rawContent("keyConfig.cfg"), "# my keys\n[keyConfig]\r\nkey_left = 74\r\n")
        << "the game never writes keyConfig.cfg";
}

}  // namespace
}  // namespace orb::test
