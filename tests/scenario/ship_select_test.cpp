// The ship select: which ships are open, the labels of closed ones, the moves of the grid,
// the choice stored at once and used from the next ship drawn on.
#include <algorithm>
#include <fstream>

#include "game/core/rooms.hpp"
#include "game/menus/menu_list.hpp"
#include "game/ship/player.hpp"
#include "own_fields.hpp"
#include "screen_driver.hpp"

namespace orb::test {
namespace {


// Plays the ship select on a save folder and reads the outcome in three places: the screen's own
// fields, the global shipSprite and config.cfg on disk. Earned achievements and death records go
// into runs.runs before the game starts, so the screen finds them when it is set up. Moves and
// choices are key taps, each acting from where the last one left the cursor. The helpers that read
// the screen need its room to be current, so the tests use them before a tap that leaves it.
struct ShipSelectRun {
    std::string dir;
    Scenario s;
    // Members are initialised in the order they are declared, so prepare() has filled the folder
    // before `s` starts the game on it. Declaring `s` above `dir` would start the game with a path
    // not yet set. The default folder is made anew for each run, since a default argument is
    // evaluated at every call.
    explicit ShipSelectRun(double platform = 2, const std::string& runs = "", std::string saveDir = freshSaveDir())
        : dir(prepare(saveDir, runs)), s({"--room", "room_shipSelect", "--set", "platform=" + std::to_string(platform)}, dir) {
        s.run(1);
    }
    static std::string prepare(const std::string& dir, const std::string& runs) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the game opens it. With empty `runs` no file is written at all.
        if (!runs.empty()) std::ofstream(dir + "/runs.runs") << runs;
        return dir;
    }
    Entity& screen() { return *s.first("shipSelect"); }
    double mpos() { return screen().fieldsOf<MenuFields>().mpos; }
    std::vector<int> openSlots() {
        std::vector<int> open;
        for (int i = 1; i <= 16; ++i) {
            // Fields count from 1 and slots from 0: ship03Unlocked stands for slot 2. The padding
            // keeps two digits, as in ship09 and ship10, and the result is in ascending order, so
            // it can be compared with a plain list.
            const std::string name = std::string("ship") + (i < 10 ? "0" : "") + std::to_string(i) + "Unlocked";
            if (ownField(screen(), name.c_str()) == 1) open.push_back(i - 1);
        }
        return open;
    }
    std::string label() { return ownText(screen(), "displayText"); }
    // Moves the cursor from slot 0 to `slot` (16 is BACK) by rows, then columns.
    void goTo(int slot) {
        // BACK has no cell in the grid and is reached from the last one: slot 16 becomes cell 15,
        // which is 3 down and 3 right, and one more Right steps onto BACK. Slot 7 is 1 down and 3
        // right.
        const int cell = std::min(slot, 15);
        tapNow(s, "Down", cell / 4);
        tapNow(s, "Right", cell % 4 + (slot == 16 ? 1 : 0));
        s.run(1);
    }
    // Reads the file and not the running game, so it shows what was really stored.
    double saved() { return savedValue(dir, "config.cfg", "options", "shipSprite"); }
};

std::string deathRecords(double last) {
    std::string text;
    // Every level the level select offers, the last of them with `last` deaths.
    for (RoomId room : kSelectRooms)
        text += std::string("[") + roomRow(room).name + "]\nrunDeaths=" + (room == kSelectRooms.back() ? std::to_string(last) : "0") + "\n";
    return text;
}

TEST(ShipSelect, WithNothingEarnedOnlyTheFreeShipsAreOpen) {
    struct Case { double platform; std::vector<int> open; };
    // Slots 14 and 15 are open without any record on platforms 0 and 1, but not on 2.
    for (const Case& c : {Case{0, {0, 1, 14, 15}}, Case{1, {0, 1, 14, 15}}, Case{2, {0, 1}}}) {
        ShipSelectRun r(c.platform);
        EXPECT_EQ(r.openSlots(), c.open) << "platform " << c.platform;
    }
    ShipSelectRun r;
    struct Label { int slot; const char* text; };
    const Label labels[] = {{0, "Default Ship"},
                            {2, "Beat a Single Stage without Dying"},
                            {7, "beat a level in level select without using slow motion"},
                            {13, "Beat every single level in Yolo Mode"},
                            {14, "  "},
                            {16, "   "}};
    for (const Label& l : labels) {
        // goTo() counts its taps from slot 0, so every label needs a run whose cursor has not
        // moved yet.
        ShipSelectRun fresh;
        fresh.goTo(l.slot);
        EXPECT_EQ(fresh.label(), l.text) << l.slot;
    }
    ShipSelectRun steam(1);
    steam.goTo(14);
    EXPECT_EQ(steam.label(), "Tip Jar -- Thank you!");
    ShipSelectRun sw(0);
    sw.goTo(15);
    EXPECT_EQ(sw.label(), "Neon Red");
}

TEST(ShipSelect, EachAchievementOpensItsShip) {
    struct Case { int ach; int slot; };
    // Together with the three numbers of the loop below, these cover achievements 1 to 14 once
    // each.
    const Case cases[] = {{6, 2}, {8, 3}, {9, 4}, {4, 5}, {1, 6}, {7, 7}, {11, 8}, {5, 9}, {2, 10}, {14, 11}, {13, 12}};
    for (const Case& c : cases) {
        ShipSelectRun r(2, "[ach]\nach" + std::to_string(c.ach) + "=1\n");
        EXPECT_EQ(r.openSlots(), (std::vector<int>{0, 1, c.slot})) << "ach" << c.ach;
    }
    for (int ach : {3, 10, 12}) {
        ShipSelectRun r(2, "[ach]\nach" + std::to_string(ach) + "=1\n");
        EXPECT_EQ(r.openSlots(), (std::vector<int>{0, 1})) << "ach" << ach << " opens no ship";
    }
}

TEST(ShipSelect, TheCometShipNeedsEveryLevelDeathless) {
    EXPECT_EQ(ShipSelectRun(2, deathRecords(0)).openSlots(), (std::vector<int>{0, 1, 13}));
    EXPECT_EQ(ShipSelectRun(2, deathRecords(1)).openSlots(), (std::vector<int>{0, 1}));
    std::string fifteen = deathRecords(0);
    // Cuts the text from that section to its end. If the name were not found, the whole text would
    // stay and the comet ship would open, failing the next check.
    fifteen = fifteen.substr(0, fifteen.find("[secretLevel5]"));
    EXPECT_EQ(ShipSelectRun(2, fifteen).openSlots(), (std::vector<int>{0, 1})) << "a level without a record";
    ShipSelectRun r(2, fifteen);
    // A level without a record reads as this huge count and not as 0, which is why it cannot pass
    // for a deathless one.
    EXPECT_EQ(ownField(r.screen(), "secretlevel5deaths"), 999999999);
    EXPECT_EQ(ownField(r.screen(), "level1deaths"), 0);
}

TEST(ShipSelect, GridMoves) {
    ShipSelectRun r;
    struct Step { const char* key; double mpos; };
    // Each step starts where the one before ended. The edges hold the cursor instead of wrapping
    // it: Right at 7 stays at 7 and does not go on to 8. Right from 15 enters BACK, and Up from
    // there goes to 11, as it would from 15.
    const Step steps[] = {{"Left", 0},  {"Up", 0},    {"Right", 1}, {"Down", 5},  {"Right", 6}, {"Right", 7},
                          {"Right", 7}, {"Down", 11}, {"Down", 15}, {"Down", 15}, {"Right", 16}, {"Right", 16},
                          {"Up", 11},   {"Down", 15}, {"Left", 14}, {"Left", 13}, {"Left", 12}, {"Left", 12},
                          {"Up", 8},    {"Up", 4},    {"Up", 0}};
    for (const Step& st : steps) {
        const double before = r.mpos();
        tapNow(r.s, st.key);
        EXPECT_EQ(r.mpos(), st.mpos) << st.key << " from " << before;
    }
}

TEST(ShipSelect, ConfirmChoosesOpenShipsAndAlwaysStoresTheChoice) {
    ShipSelectRun r(2, "[ach]\nach14=1\n");
    // A closed ship: no sound, no change, but config.cfg is written all the same.
    r.goTo(2);
    r.s.run(120);
    tapNow(r.s, "Z");
    EXPECT_FALSE(soundPlays(r.s, snd::menuConfirm));
    EXPECT_EQ(r.s.game().g.shipSprite, 73);
    EXPECT_EQ(r.saved(), 73);
    // The Vesper Ship speaks with one of its five voices, never sound 27.
    tapNow(r.s, "Down", 2);
    tapNow(r.s, "Right");
    ASSERT_EQ(r.mpos(), 11);
    r.s.run(120);
    tapNow(r.s, "Enter");
    EXPECT_EQ(r.s.game().g.shipSprite, 82);
    EXPECT_EQ(r.saved(), 82);
    EXPECT_FALSE(soundPlays(r.s, snd::menuConfirm));
    int voices = 0;
    for (int v : {22, 23, 24, 25, 26}) voices += soundPlays(r.s, v) ? 1 : 0;
    EXPECT_EQ(voices, 1);
    // The back action leaves without writing; BACK writes, then leaves.
    r.s.game().g.shipSprite = 77;
    // The global now holds 77 while the file still holds 82, so a write on the way out would show
    // as 77.
    tapNow(r.s, "X");
    EXPECT_EQ(r.s.room(), "room_options");
    EXPECT_EQ(r.saved(), 82);

    ShipSelectRun b;
    // Set directly and not by confirming a ship, because a confirm would store it too and hide
    // whether BACK writes.
    b.s.game().g.shipSprite = 77;
    b.goTo(16);
    tapNow(b.s, "Z");
    EXPECT_EQ(b.s.room(), "room_options");
    EXPECT_EQ(b.saved(), 77);
}

TEST(ShipSelect, TheChosenShipFliesInTheNextLevelAndAfterARestart) {
    ShipSelectRun r;
    tapNow(r.s, "Right");
    tapNow(r.s, "Z");
    ASSERT_EQ(r.s.game().g.shipSprite, 77);
    r.s.game().rt.gotoRoom(r.s.game().rt.roomIndex("level1"));
    r.s.run(2);
    EXPECT_EQ(shipImage(r.s.game())->name, "spr_ship_inverse");
    EXPECT_EQ(r.s.first("player")->sprite->name, "spr_ship_inverse");

    // This second game shares nothing but the save folder with the first, so the ship it flies has
    // to come from what was stored there.
    Scenario next({"--room", "level1"}, r.dir);
    next.run(2);
    EXPECT_EQ(next.game().g.shipSprite, 77);
    EXPECT_EQ(next.first("player")->sprite->name, "spr_ship_inverse");
}

TEST(ShipSelect, ASwitchOnlyShipStoredElsewhereBecomesTheDefaultShip) {
    for (int stored : {78, 79}) {
        std::string dir = freshSaveDir();
        std::ofstream(dir + "/config.cfg") << "[options]\nshipSprite=" << stored << "\n";
        Scenario s({"--room", "room_shipSelect"}, dir);
        s.run(1);
        EXPECT_EQ(s.game().g.shipSprite, 73) << stored;
    }
}

}  // namespace
}  // namespace orb::test
