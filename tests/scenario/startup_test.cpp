// First launch, the ship check and the files start-up leaves behind.
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "game/app/startup.hpp"
#include "game/core/run_start.hpp"
#include "platform/ini_file.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// a Scenario built on the same folder reads it. An existing file of that name is replaced whole.
void writeFile(const std::string& dir, const std::string& name, const std::string& text) {
    std::ofstream(dir + "/" + name) << text;
}

// Reads the file as it stands on disk, apart from the game's own copy of the settings. A file that
// cannot be opened gives empty text, so each later read returns the default its caller passes.
IniDocument readIni(const std::string& path) {
    std::ifstream in(path);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return IniDocument::parse(text);
}

TEST(Startup, FirstLaunchWithNoFiles) {
    std::string dir = freshSaveDir();
    // Start-up has run by the time the constructor returns, so the values below are those before
    // any frame is stepped.
    Scenario s({}, dir);
    const GameGlobals& g = s.game().g;
    EXPECT_EQ(g.musVolume, 0.8);
    EXPECT_EQ(g.soundVolume, 0.8);
    EXPECT_EQ(g.shipSprite, 73);
    EXPECT_EQ(g.pointerSprite, 97);
    for (double a : g.ach) EXPECT_EQ(a, 0);
    EXPECT_EQ(g.key_left, 37);
    EXPECT_EQ(g.key_right, 39);
    EXPECT_EQ(g.key_up, 38);
    EXPECT_EQ(g.key_down, 40);
    EXPECT_EQ(g.key_slowButton, 81);
    EXPECT_EQ(g.platform, 2);
    EXPECT_EQ(g.mobile, 1);
    EXPECT_EQ(g.demo, 0);
    EXPECT_EQ(g.gameMode, GameMode::arcade);
    EXPECT_EQ(g.soloMode, SoloMode::practice);
    EXPECT_EQ(g.songPlaying, 12);
    EXPECT_EQ(g.lastLevelName, "0");
    EXPECT_EQ(g.achievementToastString, "Achievement Toast!");
    // The controller and start-up read the key with the one default of the option table.
    EXPECT_EQ(g.screenSize, 4);
    EXPECT_EQ(s.game().window().scale(), 4);
    // The window is centred by the controller's timer, one frame after its creation.
    EXPECT_EQ(s.game().window().timesCentred(), 0);
    s.run(1);
    EXPECT_EQ(s.game().window().timesCentred(), 1);
    // Five more frames show that the centring happens once and does not repeat.
    s.run(5);
    EXPECT_EQ(s.game().window().timesCentred(), 1);
    // The default of -1 is no ship value, so a missing file or key fails here instead of passing
    // as 73. Start-up stores the ship even on a first launch, while the key and run files are not
    // created by it.
    EXPECT_EQ(readIni(dir + "/config.cfg").readReal("options", "shipSprite", -1), 73);
    EXPECT_FALSE(std::filesystem::exists(dir + "/keyConfig.cfg"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/runs.runs"));
}

TEST(Startup, SwitchOnlyShipFallsBackAndIsWrittenBack) {
    for (int ship : {78, 79}) {
        // Each ship gets its own folder, since the launch rewrites config.cfg and would hand its
        // 73 to the next pass.
        std::string dir = freshSaveDir();
        writeFile(dir, "config.cfg", "[options]\nshipSprite=" + std::to_string(ship) + "\nmusVolume=0.35\n");
        Scenario s({}, dir);
        EXPECT_EQ(s.game().g.shipSprite, 73) << ship;
        EXPECT_EQ(s.game().g.musVolume, 0.35);
        IniDocument doc = readIni(dir + "/config.cfg");
        EXPECT_EQ(doc.readReal("options", "shipSprite", -1), 73);
        EXPECT_EQ(doc.readReal("options", "musVolume", -1), 0.35) << "other keys survive the write";
    }
}

// A hand-edited ship value is read as a whole ship number within the game's real tolerance,
// the same way the ship and its explosion read it.
TEST(Startup, StoredShipIsReadAsAWholeShipNumber) {
    const struct {
        const char* stored;
        double ship;
    } kCases[] = {
        {"78.0000000000001", 73},  // ship 78, which this build does not offer
        {"79.00000000001", 73},
        {"78.5", 73},              // names no ship
        {"74.0000000000001", 74},
        {"73.99999999999999", 74},
        {"80", 80},
    };
    for (const auto& c : kCases) {
        std::string dir = freshSaveDir();
        writeFile(dir, "config.cfg", std::string("[options]\nshipSprite=") + c.stored + "\n");
        Scenario s({}, dir);
        EXPECT_EQ(s.game().g.shipSprite, c.ship) << c.stored;
        // The comparison is exact, so the file must hold the whole number too: 74.0000000000001
        // has to come back as 74, with no remainder left from the stored text.
        EXPECT_EQ(readIni(dir + "/config.cfg").readReal("options", "shipSprite", -1), c.ship) << c.stored;
    }
}

TEST(Startup, SwitchBuildKeepsItsShips) {
    std::string dir = freshSaveDir();
    // The build flags are a build setting; the Switch build keeps ships 78 and 79.
    Scenario s({}, dir);
    // Written after the first launch on purpose. That launch ran with the default build, which
    // would have replaced 79 with 73 in the file, as the test of ships 78 and 79 above shows.
    writeFile(dir, "config.cfg", "[options]\nshipSprite=79\n");
    BuildFlags sw;
    sw.platform = 0;
    // The flags must be in place before start-up runs again, because it takes both the platform
    // and the choice of ships from them.
    s.game().build = sw;
    startup(s.game());
    EXPECT_EQ(s.game().g.shipSprite, 79);
    EXPECT_EQ(s.game().g.platform, 0);
    EXPECT_EQ(readIni(dir + "/config.cfg").readReal("options", "shipSprite", -1), 79);
}

TEST(Startup, StoredSettingsAndHandWrittenFiles) {
    std::string dir = freshSaveDir();
    // One file holds several oddities: a byte order mark, a comment line, CRLF endings, spaces
    // around a key and its value, and a last line with no line break, whose pointerSprite must
    // still be read.
    writeFile(dir, "config.cfg", "\xEF\xBB\xBF; written by hand\r\n[options]\r\n mobileOpacity = 0 \r\nscreenSize=8\r\n"
                                 "soundVolume=abc\r\npointerSprite=101");
    // 1e999 is too large for a double, so key_slowButton keeps its default of 81, while key_left
    // in the same section is still taken.
    writeFile(dir, "keyConfig.cfg", "[keyConfig]\nkey_left=74\nkey_slowButton=1e999\n");
    writeFile(dir, "runs.runs", "[ach]\nach3=1\nach14=1\ngarbage line\n");
    Scenario s({}, dir);
    const GameGlobals& g = s.game().g;
    EXPECT_EQ(g.mobileOpacity, 1) << "the touch overlay is shown after every launch";
    EXPECT_EQ(g.screenSize, 8);
    EXPECT_EQ(s.game().window().scale(), 8);
    EXPECT_EQ(g.soundVolume, 0.8) << "a value that is not a number reads as the default";
    EXPECT_EQ(g.pointerSprite, 101);
    EXPECT_EQ(g.key_left, 74);
    EXPECT_EQ(g.key_slowButton, 81);
    // The stored names count from 1 and the array from 0, so ach3 lands in index 2 and ach14 in
    // index 13.
    EXPECT_EQ(g.ach[2], 1);
    EXPECT_EQ(g.ach[13], 1);
    EXPECT_EQ(g.ach[0], 0);
}

// A launch clears what a killed copy of the game left half-written, and nothing else: the
// saved-data folder may be one the player keeps other files in.
TEST(Startup, ClearsOnlyTheGamesOwnLeftoverTemporaries) {
    // A child that exits at once supplies a real process number whose owner is gone. It leaves
    // through _exit so that it does not run the parent's exit handlers or flush its copied
    // buffers.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    // Until it is waited for, an ended child still holds its process number as a zombie.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dir = freshSaveDir(), suffix = ".tmp." + std::to_string(gone);
    const char* games[] = {"config.cfg", "runs.runs", "orbivaneQuickSave.sav", "best_level3.replay",
                           "best_speedrun.replay"};
    // These carry the same suffix, so only the part before it can save them.
    // best_level3.replay.old begins like a game file, which shows that the whole name has to
    // match.
    const char* others[] = {"notes.txt", "config.cfg.bak", "best_level3.replay.old"};
    for (const char* n : games) std::ofstream(dir + "/" + n + suffix) << "half";
    for (const char* n : others) std::ofstream(dir + "/" + n + suffix) << "mine";
    Scenario s({}, dir);
    for (const char* n : games) EXPECT_FALSE(std::filesystem::exists(dir + "/" + n + suffix)) << n;
    for (const char* n : others) EXPECT_TRUE(std::filesystem::exists(dir + "/" + n + suffix)) << n;
}

TEST(Startup, RunStartClearsCountersOnly) {
    Scenario s({});
    GameGlobals& g = s.game().g;
    g.gameMode = GameMode::solo;
    g.soloMode = SoloMode::yolo;
    // Every counter starts away from zero, so a field that runStart left alone would show in the
    // loop below.
    g.timer = 3, g.deaths = 7, g.timeCounter = 99, g.secretCollectibles = 2, g.slowTimer = 5, g.gateLive = 1;
    g.lastLevelPlayed = 6;
    runStart(s.game());
    EXPECT_EQ(g.gameMode, GameMode::solo);
    EXPECT_EQ(g.soloMode, SoloMode::yolo);
    EXPECT_EQ(g.lastLevelPlayed, 6);
    for (double v : {g.timer, g.deaths, g.timeCounter, g.secretCollectibles, g.slowTimer, g.gateLive}) EXPECT_EQ(v, 0);
}

TEST(Startup, FirstRoomOrder) {
    // Loading picture, warm-up on the second frame, then the controls picture.
    Scenario s({});
    EXPECT_EQ(s.room(), "room_startup");
    EXPECT_EQ(s.count("camera"), 1);
    EXPECT_EQ(s.count("loadSprites"), 1);
    EXPECT_EQ(s.count("joystickReleasedControl"), 1);
    EXPECT_EQ(s.count("soundHandler"), 1);
    // The room is still the first one after one frame; the change comes with the second.
    s.run(1);
    EXPECT_EQ(s.room(), "room_startup");
    s.run(1);
    EXPECT_EQ(s.room(), "room_showControls") << "the controls picture follows the warm-up";
    EXPECT_EQ(s.count("camera"), 1) << "the controller lives on";
    // Unlike the camera, loadSprites does not outlast the room it started in.
    EXPECT_EQ(s.count("loadSprites"), 0);
}

}  // namespace
}  // namespace orb::test
