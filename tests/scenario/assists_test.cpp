// The Assist and Comfort pages, and what an assist does to an attempt: its game speed, its
// lives, its thrust, its mark, and the records, best replays and board entries it never keeps.
#include <algorithm>
#include <fstream>

#include "game/speedrun/replay_file.hpp"
#include "game/ship/ship_fields.hpp"
#include "platform/ini_file.hpp"
#include "screen_driver.hpp"
#include "text_log.hpp"

namespace orb::test {
namespace {

// A saved-data folder whose config.cfg holds `options` (lines of its options section).
std::string folderWith(const std::string& options) {
    // The file has to be there before the Scenario is built on this folder, as the tests expect
    // the options to hold from its first frame. Empty `options` leave a section without keys,
    // which gives the defaults.
    std::string dir = freshSaveDir();
    std::ofstream(dir + "/config.cfg") << "[options]\n" << options;
    return dir;
}

std::vector<std::string> drawnInOneFrame(Scenario& s) {
    // The log is set up before the frame runs, so it holds the texts of that one frame, in drawing
    // order.
    TextLog log(s.game().canvas);
    s.run(1);
    return log.texts();
}

bool has(const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// Each entry of `sets` becomes its own --set pair, such as "gameMode=arcade". One frame has
// already run on return, so a script's frame 3 is reached by a further run(2).
Scenario inRoom(const std::string& file, const std::string& dir, std::vector<std::string> sets = {}) {
    std::vector<std::string> args = {"--room-file", fixture(file), "--room", "testRoom"};
    for (const auto& s : sets) args.insert(args.end(), {"--set", s});
    Scenario s(args, dir);
    s.run(1);  // the first frame ends in the room
    return s;
}

TEST(AssistPages, TheAssistPageStepsEveryRowStoresItAndBacksOut) {
    const std::string dir = freshSaveDir();
    Scenario s({"--room", "room_assist"}, dir);
    s.run(1);
    EXPECT_EQ(drawnInOneFrame(s), (std::vector<std::string>{"Game Speed", "100%", "Infinite Lives", "OFF >", "Thrust",
                                                            "HOLD >", "BACK", "ASSISTED ATTEMPTS KEEP NO RECORDS"}));
    // Reads the file anew on each call, so the checks below show that every step is stored at once
    // and not on leaving the page.
    auto saved = [&](const char* key) { return savedValue(dir, "config.cfg", "options", key); };
    tapNow(s, "Right");
    EXPECT_EQ(saved("gameSpeed"), 90);
    // Right slows the game by 10 a step: from 90 four taps reach 50, and the other three must
    // change nothing. Left then goes back up to 60.
    tapNow(s, "Right", 7);
    EXPECT_EQ(saved("gameSpeed"), 50) << "50 % is the slowest";
    tapNow(s, "Left");
    EXPECT_EQ(s.game().assists.gameSpeed, 60);
    tapNow(s, "Down");
    tapNow(s, "Right");
    EXPECT_EQ(saved("infiniteLives"), 1);
    tapNow(s, "Z");
    EXPECT_EQ(saved("infiniteLives"), 0) << "confirm flips a flag row";
    tapNow(s, "Down");
    tapNow(s, "Enter");
    EXPECT_EQ(saved("toggleThrust"), 1);
    EXPECT_TRUE(has(drawnInOneFrame(s), "< TOGGLE"));
    // BACK is the next row after Thrust, so one tap gets there and the other two show that the
    // selection stops at the bottom. If it wrapped, Z would act on another row.
    tapNow(s, "Down", 3);
    tapNow(s, "Z");
    EXPECT_EQ(s.room(), "room_settings") << "BACK";

    // Read again at the next launch; Escape leaves from any row.
    Scenario again({"--room", "room_assist"}, dir);
    again.run(1);
    EXPECT_TRUE(has(drawnInOneFrame(again), "60%"));
    tapNow(again, "Escape");
    EXPECT_EQ(again.room(), "room_settings");
}

TEST(AssistPages, TheComfortPageStoresBothChoices) {
    const std::string dir = freshSaveDir();
    Scenario s({"--room", "room_comfort"}, dir);
    s.run(1);
    EXPECT_EQ(drawnInOneFrame(s),
              (std::vector<std::string>{"Reduce Flashing", "OFF >", "Input Display", "OFF >", "BACK"}));
    tapNow(s, "Right");
    tapNow(s, "Down");
    tapNow(s, "Right");
    EXPECT_EQ(savedValue(dir, "config.cfg", "options", "reduceFlashing"), 1);
    EXPECT_EQ(savedValue(dir, "config.cfg", "options", "inputDisplay"), 1);
    EXPECT_TRUE(s.game().assists.reduceFlashing && s.game().assists.inputDisplay);
    tapNow(s, "X");
    EXPECT_EQ(s.room(), "room_settings");
}

TEST(AssistPages, AHandEditedValueReadsAsOneThePageOffers) {
    // The value is brought to a step of ten between 50 and 100: 73 becomes 70, 1e9 is cut to 100
    // and -5 raised to 50. Text that is no number gives the default, 100.
    for (const auto& [stored, shown] : {std::pair{"73", "70%"}, {"1e9", "100%"}, {"-5", "50%"}, {"nonsense", "100%"}}) {
        Scenario s({"--room", "room_assist"}, folderWith(std::string("gameSpeed=") + stored + "\n"));
        s.run(1);
        EXPECT_TRUE(has(drawnInOneFrame(s), shown)) << stored;
    }
}

// A timed attempt at a level4 with no pickups, won on its first frame, in a folder that
// already holds a record and a best replay of level4, which only an unassisted win replaces.
TEST(Assists, AnAssistedWinKeepsNothingAndSaysSo) {
    // `kept` covers the record, the best replay and the uploaded score, which stand or fall
    // together. The deathless achievement has its own column because toggled thrust still earns
    // it, while a lower game speed does not.
    struct Case { const char* options; bool kept; bool deathlessAchievement; };
    const Case cases[] = {
        {"", true, true},
        {"gameSpeed=80\n", false, false},
        {"toggleThrust=1\n", false, true},
        {"infiniteLives=1\n", true, true},  // a solo attempt has no lives to lift
    };
    for (const Case& c : cases) {
        const std::string dir = folderWith(c.options);
        const std::string best = "a best replay of level4\n";
        // A win on the first frame without a death beats both 3000 and 2, so an unassisted run has
        // to replace them. The replay text is a marker that no recorded replay would equal.
        std::ofstream(dir + "/runs.runs") << "[level4]\nrunTime=3000\nrunDeaths=2\n";
        std::ofstream(dir + "/" + personalBestReplayName("level4")) << best;
        Scenario s({"--room-file", fixture("level/won_at_once_level4.room"), "--room", "level4", "--set",
                    "gameMode=solo", "--set", "soloMode=solospeedrun"},
                   dir);
        keepAsShipped(s);
        // Made before the attempt starts, so it gathers the texts of every frame up to the results
        // screen, wherever the notice is drawn.
        TextLog log(s.game().canvas);
        // The limit of 120 frames makes a run that never reaches the results fail at the next
        // check instead of looping forever.
        for (int i = 0; i < 120 && s.room() != "room_soloRunResults"; ++i) s.run(1);
        ASSERT_EQ(s.room(), "room_soloRunResults") << c.options;
        s.run(2);
        const IniDocument kept = IniDocument::parse(SaveFolder(dir).rawContent("runs.runs").value_or(""));
        // Both sides are truth values: the seeded number must still be there exactly when nothing
        // is kept. This way each row tests either that the old record survives or that it is
        // replaced.
        EXPECT_EQ(kept.readReal("level4", "runTime", -1) == 3000, !c.kept) << c.options;
        EXPECT_EQ(kept.readReal("level4", "runDeaths", -1) == 2, !c.kept) << c.options;
        EXPECT_EQ(SaveFolder(dir).rawContent(personalBestReplayName("level4")) == best, !c.kept) << c.options;
        bool uploaded = false, deathless = false;
        for (const ServiceCall& c2 : *s.game().store().calls()) {
            uploaded = uploaded || c2.call == "uploadScore";
            // The achievement is known by its store name among the call's text arguments, not by
            // the flag in memory.
            for (const auto& [name, value] : c2.textArgs)
                deathless = deathless || (c2.call == "setAchievement" && value == "ach6");
        }
        EXPECT_EQ(uploaded, c.kept) << c.options;
        EXPECT_EQ(deathless, c.deathlessAchievement) << c.options;
        EXPECT_EQ(has(log.texts(), "ASSISTED: NOTHING IS SAVED"), !c.kept) << c.options;
    }
}

TEST(Assists, GameSpeedScalesThePlayRateAndSlowMotionAndLeavesTheMenusAlone) {
    Scenario s = inRoom("flight/open_room.room", folderWith("gameSpeed=50\n"), {"gameMode=unlimited"});
    EXPECT_EQ(s.game().rt.fps(), 30);
    // At half speed the level plays at 60 * 0.5 = 30. X is held from frame 3, and run(20) ends on
    // frame 21, by when slow motion has brought the rate down to 15. The release on frame 23
    // restores 30 at once, and the menu runs at its full 60.
    s.script("3 down X\n23 up X\n");
    s.run(20);
    EXPECT_EQ(s.game().rt.fps(), 15) << "slow motion works down to half its usual floor";
    s.run(2);
    EXPECT_EQ(s.game().rt.fps(), 30);
    s.game().rt.gotoRoom(room_mainMenu);
    s.run(2);
    EXPECT_EQ(s.room(), "room_mainMenu");
    EXPECT_EQ(s.game().rt.fps(), 60);
}

TEST(Assists, TheHudMarksAnAssistedAttempt) {
    using Lines = std::vector<std::string>;
    struct Case { const char* options; const char* mode; Lines lines; };
    // With 7 deaths arcade shows 100 - 7 = 93 lives and challenge 25 - 7 = 18. Unlimited has no
    // lives to lift, so infinite lives alone do not mark it as assisted. The lists are compared
    // whole, so a stray ASSIST line fails as well.
    const Case cases[] = {
        {"", "arcade", {"REMAINING: 3", "LIVES: 93"}},
        {"infiniteLives=1\n", "arcade", {"REMAINING: 3", "LIVES: INFINITE", "ASSIST"}},
        {"infiniteLives=1\n", "unlimited", {"REMAINING: 3"}},
        {"gameSpeed=90\n", "unlimited", {"REMAINING: 3", "ASSIST"}},
        {"toggleThrust=1\n", "challenge", {"REMAINING: 3", "LIVES: 18", "ASSIST"}},
    };
    for (const Case& c : cases) {
        Scenario s = inRoom("level/hud.room", folderWith(c.options), {std::string("gameMode=") + c.mode, "deaths=7"});
        EXPECT_EQ(drawnInOneFrame(s), c.lines) << c.options << c.mode;
    }
}

TEST(Assists, InfiniteLivesKeepArcadeAndChallengePastTheLastLife) {
    struct Case { const char* mode; const char* deaths; bool lifted; const char* room; };
    // Each row starts one death short of the limit, 99 of 100 or 24 of 25, so the single crash
    // uses up the last life. The first row shows that the run does end there without the assist.
    const Case cases[] = {
        {"arcade", "deaths=99", false, "room_gameOver"},
        {"arcade", "deaths=99", true, "testRoom"},
        {"challenge", "deaths=24", true, "testRoom"},
    };
    for (const Case& c : cases) {
        Scenario s = inRoom("flight/start_on_wall.room", folderWith(c.lifted ? "infiniteLives=1\n" : ""),
                            {std::string("gameMode=") + c.mode, c.deaths});
        s.run(40);  // the ship dies on its first step; the explosion takes 30 frames
        EXPECT_EQ(s.room(), c.room) << c.mode << " " << c.lifted;
    }
}

TEST(Assists, ToggledThrustHoldsFromOnePressToTheNext) {
    for (bool toggled : {false, true}) {
        Scenario s = inRoom("flight/open_room.room", folderWith(toggled ? "toggleThrust=1\n" : ""));
        // Frame 4 already has the button up, so thrust can only be on there if the press was
        // latched. It must last through frame 19, and the second press, on frame 20, ends it; by
        // frame 22 thrust is off in both modes.
        s.script("3 down Space\n4 up Space\n20 down Space\n21 up Space\n");
        // Looks the ship up on each call, because there is none before the first press.
        auto thrust = [&s] { return s.first("player")->fieldsOf<ShipFields>().act.btnThrust; };
        s.run(3);  // the first press starts the ship
        ASSERT_NE(s.first("player"), nullptr);
        EXPECT_EQ(thrust(), toggled);
        s.run(15);
        EXPECT_EQ(thrust(), toggled) << "held on after the button is let go";
        s.run(3);
        EXPECT_FALSE(thrust()) << "the next press lets go";
    }
}

// The mean light of the screen drawn by the next frame, 0 .. 255.
double screenLight(Scenario& s) {
    // Has to be on before the frame runs, or there would be no fresh pixels to read; it stays on
    // afterwards.
    s.game().canvas.setRasterize(true);
    s.run(1);
    double sum = 0;
    // Averages the three colour channels and ignores the top byte: a pure red pixel counts 255 / 3
    // = 85.
    for (Pixel p : s.game().canvas.pixels()) sum += ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3.0;
    return sum / double(s.game().canvas.pixels().size());
}

TEST(Comfort, ReducedFlashingDimsTheDeathBlast) {
    // A ship that blows up on its first step, sampled over the frames the blast fills the screen.
    for (int frames : {8, 12, 16}) {
        double light[2] = {};
        for (bool gentle : {false, true}) {
            Scenario s = inRoom("flight/start_on_wall.room", folderWith(gentle ? "reduceFlashing=1\n" : ""));
            s.run(frames);
            // The bool serves as index: 0 is the normal blast, 1 the reduced one, which must have
            // less than half the light at each sample.
            light[gentle] = screenLight(s);
        }
        EXPECT_LT(light[1], light[0] * 0.5) << frames;
    }
}

TEST(Comfort, TheInputDisplayShowsTheShipsInputs) {
    for (bool shown : {false, true}) {
        Scenario s = inRoom("level/hud.room", folderWith(shown ? "inputDisplay=1\n" : ""));
        s.script("3 down Space\n3 down Left\n");
        s.run(2);
        TextLog log(s.game().canvas);
        s.run(1);
        // All four labels are expected although only Space and Left are held: the display shows
        // every input, pressed or not.
        for (const char* key : {"<", "T", ">", "S"}) EXPECT_EQ(has(log.texts(), key), shown) << key;
    }
}

}  // namespace
}  // namespace orb::test
