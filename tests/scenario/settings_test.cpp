// The settings and progress files: what a first launch reads and leaves, the writers the
// screens call and the commits that follow them, and hand-edited files.
#include <fstream>

#include "game/core/rooms.hpp"
#include "game/core/settings.hpp"
#include "game/ship/ships.hpp"
#include "platform/ini_file.hpp"
#include "scenario.hpp"
#include "text_log.hpp"

namespace orb::test {
namespace {

// Tests put hand-written files in a save folder, launch a game on it, and compare the globals, the
// files on disk and the number of commits with what is expected. The files must be written before
// the Scenario is built, because the launch reads them; a test that changes one later has to call
// a reader itself. Launching a second Scenario on the same folder shows what really reached the
// disk. Commit counts grow for the whole life of a session, so most checks compare against a count
// taken just before the call.
void writeFile(const std::string& dir, const std::string& name, const std::string& text) {
    std::ofstream(dir + "/" + name) << text;
}

// Reads the disk anew on every call. A missing file becomes an empty document, so readReal then
// gives the caller's default; the tests pass -1, which none of their expected values equals.
IniDocument file(const std::string& dir, const std::string& name) {
    return IniDocument::parse(SaveFolder(dir).rawContent(name).value_or(""));
}

// Adds the comparison's 0 or 1 for each logged console call, starting from the launch.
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
    // Compared as whole text, so any other default written at launch would fail here, such as the
    // volumes of 0.8 that exist only in memory.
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
    // Reading the options for a screen costs one commit of its own, taking the 3 of the launch to
    // 4.
    EXPECT_EQ(commits(s), 4);
}

// Goes through three stages: each write is read back at once, then all keys are checked together,
// then a second launch loads them.
TEST(Settings, EachOptionReadsBackUnchangedWithItsCommit) {
    std::string dir = freshSaveDir();
    writeFile(dir, "config.cfg", "; my settings\n[options]\nunknownKey=5\n");
    Scenario s({}, dir);
    struct Case { Option option; const char* key; double value; bool commits; };
    // The two volumes are doubles that need all 17 digits (0.05 * 3 is 0.15000000000000002, not
    // 0.15). The exact comparisons below fail if the writer rounds them.
    const Case cases[] = {{Option::musVolume, "musVolume", 0.35000000000000003, true},
                          {Option::soundVolume, "soundVolume", 0.05 * 3, true},
                          {Option::screenSize, "screenSize", 8, false},
                          {Option::fullscreen, "fullscreen", 1, false},
                          {Option::shipSprite, "shipSprite", 80, true},
                          {Option::pointerSprite, "pointerSprite", 102, true},
                          {Option::mobileOpacity, "mobileOpacity", 0, true},
                          {Option::ghost, "ghost", 0, false}};
    for (const Case& c : cases) {
        // Taken anew for each option, because only some of the writers commit: musVolume adds one,
        // screenSize adds none.
        const int before = commits(s);
        writeOption(s.game(), c.option, c.value);
        EXPECT_EQ(optionKey(c.option), c.key);
        EXPECT_EQ(commits(s), before + (c.commits ? 1 : 0)) << c.key;
        EXPECT_EQ(file(dir, "config.cfg").readReal("options", c.key, -1), c.value) << c.key;
    }
    IniDocument doc = file(dir, "config.cfg");
    // A second pass over the finished file, since a later write could have dropped a key that read
    // back correctly right after its own write.
    for (const Case& c : cases) EXPECT_EQ(doc.readReal("options", c.key, -1), c.value) << "kept: " << c.key;
    EXPECT_EQ(doc.readReal("options", "unknownKey", -1), 5) << "a key the game does not know survives";
    // The next launch reads what the screens stored.
    Scenario next({}, dir);
    EXPECT_EQ(next.game().g.musVolume, 0.35000000000000003);
    EXPECT_EQ(next.game().g.soundVolume, 0.05 * 3);
    // Scale and fullscreen are asked of the window itself, which shows that the launch applied the
    // stored values and did not merely load them.
    EXPECT_EQ(next.game().window().scale(), 8);
    EXPECT_TRUE(next.game().window().fullscreen());
    EXPECT_EQ(next.game().g.shipSprite, 80);
    EXPECT_EQ(next.game().g.pointerSprite, 102);
    EXPECT_EQ(next.game().g.mobileOpacity, 1) << "the touch overlay is back at every launch";
}

// Covers a word, an empty value, nan and a number too large for a double (1e400). Each bad value
// falls back alone: fullscreen=1 and ach2=1 beside them still count.
TEST(Settings, UnreadableValuesGiveDefaultsAndLeaveTheOtherKeys) {
    std::string dir = freshSaveDir();
    writeFile(dir, "config.cfg", "[options]\nmusVolume=loud\nsoundVolume=\nscreenSize=nan\nfullscreen=1\n");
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
    // Writing one key must repair that key only: fullscreen keeps its stored 1, and shipSprite
    // holds the 73 that the launch added.
    writeOption(s.game(), Option::musVolume, 0.5);
    IniDocument doc = file(dir, "config.cfg");
    EXPECT_EQ(doc.readReal("options", "musVolume", -1), 0.5);
    EXPECT_EQ(doc.readReal("options", "fullscreen", -1), 1);
    EXPECT_EQ(doc.readReal("options", "shipSprite", -1), 73);
}

TEST(Settings, AchievementsScreenReadsTheFileNotMemory) {
    std::string dir = freshSaveDir();
    Scenario s({}, dir);
    // Set in memory only, while the file written next names a different achievement. Flags are
    // indexed from zero, so ach[4] is ach5, and ach7 in the file is ach[6].
    s.game().g.ach[4] = 1;
    writeFile(dir, "runs.runs", "[ach]\nach7=1\n");
    const int before = commits(s);
    readAchievementFlags(s.game());
    // The reader replaces the flags instead of merging them, so a flag the file lacks goes back to
    // 0.
    EXPECT_EQ(s.game().g.ach[4], 0);
    EXPECT_EQ(s.game().g.ach[6], 1);
    EXPECT_EQ(commits(s), before + 1);
}

// Thrust, then hold a key: the ship's direction after a few frames.
double directionAfterHolding(const std::string& dir, const char* key) {
    Scenario s({"--room-file", fixture("flight/open_room.room"), "--room", "testRoom"}, dir);
    // Neither key gets an up line, so both stay held until the run ends. Space goes down two
    // frames before the turn key, so the ship is already thrusting when the turn begins.
    s.script(std::string("3 down Space\n5 down ") + key + "\n");
    // The fixed frame count gives every key the same time to turn, which lets callers compare
    // directions for exact equality.
    s.run(15);
    return s.first("player")->direction;
}

TEST(Settings, HandEditedKeyConfigBindsTheTurn) {
    std::string plain = freshSaveDir();
    // J is unbound by default, so this is the direction without a turn, the baseline for the arrow
    // key.
    const double straight = directionAfterHolding(plain, "J");
    const double leftArrow = directionAfterHolding(plain, "Left");
    EXPECT_GT(leftArrow, straight) << "Left turns counter-clockwise by default; J does nothing";
    // A second folder needs its own name: freshSaveDir builds the path from the test's name, so
    // calling it again would return the same folder, emptied.
    std::string bound = plain + "_bound";
    std::filesystem::create_directories(bound);
    // Mixes line endings, a # comment and spaces around the equals sign, as a hand edit might. 74
    // is the key code of J.
    writeFile(bound, "keyConfig.cfg", "# my keys\n[keyConfig]\r\nkey_left = 74\r\n");
    EXPECT_EQ(directionAfterHolding(bound, "J"), leftArrow) << "J now turns left";
    EXPECT_EQ(directionAfterHolding(bound, "A"), leftArrow) << "alongside A";
    EXPECT_EQ(*SaveFolder(bound).rawContent("keyConfig.cfg"), "# my keys\n[keyConfig]\r\nkey_left = 74\r\n")
        << "the game never writes keyConfig.cfg";
}

}  // namespace
}  // namespace orb::test

namespace orb::test {
namespace {

// What a hand-edited value reads as: within the key's bounds, whole where the key is whole;
// a number that names no port, key or flag value reads as the key's default.
TEST(Settings, EveryValueIsBroughtWithinItsBoundsAsItIsRead) {
    // Sizes, volumes and pointer sprites move to the nearest bound, so a screenSize of 1e308 reads
    // as 8 and 3.6 rounds to 4. Ports, keys and ships fall back to their default instead: port
    // 70000 exceeds 65535 and reads as 16834, and key 74.5 reads as 81 rather than a neighbouring
    // key.
    const struct {
        Option option;
        double stored, read;
    } kCases[] = {
        {Option::musVolume, 1e9, 1},          {Option::musVolume, -3, 0},
        {Option::soundVolume, 0.35, 0.35},    {Option::screenSize, 1e308, 8},
        {Option::screenSize, -1e308, 1},      {Option::screenSize, 0, 1},
        {Option::screenSize, 3.6, 4},         {Option::pointerSprite, 1e15, 102},
        {Option::pointerSprite, -5, 97},      {Option::fullscreen, 1e300, 0},
        {Option::fullscreen, 1, 1},           {Option::ghost, 0.5, 1},
        {Option::timerPort, 0, 16834},        {Option::timerPort, 70000, 16834},
        {Option::timerPort, 4000, 4000},      {Option::key_left, 1e15, 37},
        {Option::key_right, 74, 74},          {Option::key_slowButton, 74.5, 81},
        {Option::shipSprite, 1e300, 73},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(optionKey(c.option)) + "=" + std::to_string(c.stored));
        const OptionRow& row = optionRow(c.option);
        EXPECT_EQ(row.option, c.option);
        // Checks the bounding rule by itself first; the rest of the loop sends the same number
        // through a file and a launch, which must give the same result.
        EXPECT_EQ(boundedOption(c.option, c.stored), c.read);
        IniDocument doc;
        doc.setReal(row.section, row.key, c.stored);
        // Every pass gets the same folder, emptied, so no value from the previous case is left to
        // be read.
        const std::string dir = freshSaveDir();
        // The table row names the file, section and key, so options kept in different files share
        // one loop.
        writeFile(dir, std::string(row.file), doc.serialize());
        Scenario s({}, dir);
        EXPECT_EQ(readOption(s.game(), c.option), c.read);
    }
    EXPECT_EQ(optionRow(Option::shipSprite).def, kDefaultShip);
}

// The screens show what was read, never the number a file holds.
TEST(Settings, HandEditedExtremesShowAsTheirBounds) {
    const std::string dir = freshSaveDir();
    writeFile(dir, "config.cfg", "[options]\nmusVolume=1e9\nsoundVolume=-1e9\nscreenSize=1e308\npointerSprite=1e15\n");
    writeFile(dir, "keyConfig.cfg", "[keyConfig]\nkey_left=1e15\nkey_up=-3e9\n");
    // Opens the options room directly, so its texts come from values read at this launch.
    Scenario s({"--room", "room_options", "--set", "platform=1"}, dir);
    s.run(1);
    // Attached after the first frame, so the log holds the texts of exactly one drawn frame and
    // the list below can be compared whole, order included.
    TextLog log(s.game().canvas);
    s.run(1);
    const std::vector<std::string> shown = log.texts();
    EXPECT_EQ(shown, (std::vector<std::string>{"Music Volume", "100%", "SFX Volume", "0%", "Go to Ship Select",
                                               "Go to Pointer Select", "Show Controls", "Show Credits", "Window Size",
                                               "8X", "FullScreen", "FALSE >", "BACK", "More Settings"}));
    EXPECT_EQ(s.game().window().scale(), 8);
    const GameGlobals& g = s.game().g;
    EXPECT_EQ(g.pointerSprite, 102);
    // Keys have no nearest bound to move to, so 1e15 and -3e9 give the defaults 37 and 38, while
    // pointerSprite above stops at its upper bound of 102.
    EXPECT_EQ(g.key_left, 37);
    EXPECT_EQ(g.key_up, 38);
    // The controls and pointer screens turn these into whole numbers.
    s.game().rt.gotoRoom(room_showControlsMenu);
    // Several frames, so that the room change takes effect and the screen gets to use the key
    // values before the next change.
    s.run(3);
    s.game().rt.gotoRoom(room_pointerSelect);
    s.run(3);
    EXPECT_EQ(s.room(), "room_pointerSelect");
}

}  // namespace
}  // namespace orb::test
