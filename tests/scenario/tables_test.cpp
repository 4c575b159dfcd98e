// The resource tables as data: every row names images that exist, the ship grid is full
// on the builds that have slots 14 and 15 and empty there on the others, and the
// achievement rows stand in their numbers' order under their flag names.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "art/images.hpp"
#include "base/colour.hpp"
#include "game/achievements/achievements.hpp"
#include "game/app/image_check.hpp"
#include "game/app/registry.hpp"
#include "game/core/layers.hpp"
#include "game/core/rooms.hpp"
#include "game/ship/ships.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

TEST(Tables, ShipRowsNameRealImagesAndFillTheGrid) {
    Scenario s({});
    // The start-up check covers the ships' images, and each of them is there.
    const std::vector<std::string> checked = imageNamesUsedByCode(s.game());
    const auto isChecked = [&](const std::string& n) { return std::find(checked.begin(), checked.end(), n) != checked.end(); };
    std::set<int> values;
    for (const ShipRow* r = shipRowsBegin(); r != shipRowsEnd(); ++r) {
        EXPECT_TRUE(values.insert(r->value).second) << "two ships share the value " << r->value;
        for (const std::string image : {r->image, r->exhaust.image}) {
            EXPECT_TRUE(s.game().images.has(image)) << image;
            EXPECT_TRUE(isChecked(image)) << image;
        }
        EXPECT_EQ(r->unlock == ShipUnlock::always, std::string(r->closedLabel).empty()) << r->label;
        EXPECT_EQ(r->unlock == ShipUnlock::achievement, r->achievement.has_value()) << r->label;
    }
    EXPECT_TRUE(s.game().images.has(kLockedShipImage));
    for (double platform : {0.0, 1.0, 2.0}) {
        for (int slot = 0; slot < kShipSlots; ++slot) {
            const bool platformSlot = slot >= 14;
            EXPECT_EQ(shipInSlot(slot, platform) != nullptr, !platformSlot || platform != 2)
                << "slot " << slot << " on build " << platform;
        }
    }
    EXPECT_EQ(shipInSlot(14, 0)->value, 78);
    EXPECT_EQ(shipInSlot(14, 1)->value, 86);
    EXPECT_EQ(shipByValue(91), nullptr);
}

TEST(Tables, AchievementRowsInOrderUnderTheirFlagNames) {
    for (int n = 1; n <= kAchievementCount; ++n) {
        const AchievementRow& row = kAchievements[std::size_t(n - 1)];
        EXPECT_EQ(int(row.id), n);
        EXPECT_EQ(row.flag, achievementFlagName(n));
        EXPECT_FALSE(std::string(row.toastText).empty()) << row.flag;
    }
}

TEST(Tables, RoomRowsNameTheRuntimesRooms) {
    Scenario s({});
    ASSERT_EQ(s.game().rt.roomCount(), kRoomCount);
    for (int r = 0; r < kRoomCount; ++r) EXPECT_EQ(s.game().rt.roomIndex(roomRow(r).name), r) << roomRow(r).name;
    EXPECT_TRUE(roomTableFaults(kRooms, art::hasLevelBackdrop).empty());
}

// A level added as one more row: the counts and the level select's order come from the rows,
// and the start-up check asks for what the row alone cannot give (its backdrop recipe) and
// for what it forgot (its replay, its board).
TEST(Tables, AThrowawayLevelAddedAsARowIsCountedOfferedAndChecked) {
    std::vector<RoomRow> rows(kRooms.begin(), kRooms.end());
    RoomRow extra = roomRow(level11);
    extra.id = RoomId(kRoomCount);
    extra.name = "throwawayLevel";
    extra.level = {.next = levelFinale, .label = "Level 12", .recordKey = "level12", .board = 18,
                   .replay = "throwawayLevel"};
    rows.push_back(extra);
    EXPECT_EQ(mainLevelCount(rows), kMainLevels + 1);
    EXPECT_EQ(selectLevelCount(rows), kSelectLevels + 1);
    EXPECT_EQ(mainLevelCount(), 11);
    EXPECT_EQ(selectLevelCount(), 16);

    const auto withItsBackdrop = [](const std::string& room) { return room == "throwawayLevel" || art::hasLevelBackdrop(room); };
    EXPECT_TRUE(roomTableFaults(rows, withItsBackdrop).empty());
    EXPECT_EQ(roomTableFaults(rows, art::hasLevelBackdrop), std::vector<std::string>{"throwawayLevel: no backdrop recipe"});

    struct Slip {
        void (*spoil)(RoomRow&);
        const char* fault;
    };
    const Slip slips[] = {
        {[](RoomRow& r) { r.level.replay = nullptr; }, "throwawayLevel: no stored replay"},
        {[](RoomRow& r) { r.level.board = 0; }, "throwawayLevel: offered by the level select without a level's record key and board"},
        {[](RoomRow& r) { r.level.next = RoomId(kRoomCount + 5); }, "throwawayLevel: its next room is no room"},
        {[](RoomRow& r) { r.id = level1; }, "throwawayLevel: its row does not stand at its index"},
        {[](RoomRow& r) { r.kind = RoomKind::frontEnd; r.level = {}; }, "throwawayLevel: a screen room with no screen"},
    };
    for (const Slip& slip : slips) {
        std::vector<RoomRow> spoilt = rows;
        slip.spoil(spoilt.back());
        EXPECT_EQ(roomTableFaults(spoilt, withItsBackdrop), std::vector<std::string>{slip.fault});
    }
}

// A room added through the table alone: one more row (painted from an existing backdrop
// recipe in its own palette) and its room file, here in a scratch folder. The game registers
// it, lays its backdrop out, and the ship flies it: falling onto its one pickup wins it, and
// the attempt ends on its result screen as after any level.
TEST(Tables, AThrowawayRoomAddedAsARowAndARoomFileIsFlownAndWon) {
    std::vector<RoomRow> rows(kRooms.begin(), kRooms.end());
    RoomRow extra = roomRow(snailLevel);
    extra.id = RoomId(kRoomCount);
    extra.name = "throwawayLevel";
    extra.palette = roomRow(level2).palette;
    extra.level = {.replay = "throwawayLevel", .backdrop = "level1"};
    rows.push_back(extra);

    const std::filesystem::path dir = scratchDir() / "throwaway_room";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "throwawayLevel.room").string();
    std::ofstream(file) << "room throwawayLevel\nsize 384 216\n"
                           "layer backgroundLayer bg_throwawayLevel_back\nlayer midLayer bg_throwawayLevel_mid\n"
                           "layer highlight bg_throwawayLevel_high\n"
                           "wall 0 184 xscale=12 yscale=1\nplayer 192 60\ncollectible 192 130\n";

    Scenario s({"--room-file", file, "--room", "throwawayLevel", "--set", "gameMode=solo"}, "", rows);
    ASSERT_TRUE(s.ok());
    s.run(1);
    ASSERT_EQ(s.room(), "throwawayLevel");
    s.script("2 down Space\n3 up Space\n");  // one touch of thrust starts the flight
    EXPECT_EQ(s.game().g.solidColor, hexColor(roomRow(level2).palette.solid)) << "its row's palette";
    EXPECT_NE(s.game().rt.layer(kLayerBackground), nullptr);
    EXPECT_TRUE(s.game().images.has("bg_throwawayLevel_back"));
    for (int i = 0; i < 300 && s.count("win") == 0; ++i) s.run(1);
    ASSERT_EQ(s.count("win"), 1) << "the ship fell onto the pickup";
    EXPECT_EQ(s.count("collectible"), 0);
    for (int i = 0; i < 200 && s.room() == "throwawayLevel"; ++i) s.run(1);
    EXPECT_EQ(s.room(), "room_practiceRunResults");
    EXPECT_EQ(s.game().g.lastLevelName, "throwawayLevel");

    // Without its room file the game does not start: a room the ship flies in needs a layout.
    Options o;
    o.headless = true;
    o.saveDir = freshSaveDir();
    std::string error;
    EXPECT_EQ(Session::create(o, error, rows), nullptr);
    EXPECT_NE(error.find("throwawayLevel.room' is missing"), std::string::npos) << error;
}

TEST(TablesDeathTest, TheStartUpCheckStopsTheGameOnAFaultyRoomTable) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Scenario s({});
    std::vector<RoomRow> rows(kRooms.begin(), kRooms.end());
    rows[room_credits].screen = "noSuchScreen";
    EXPECT_DEATH(checkRoomTable(s.game(), rows), "room_credits: its screen 'noSuchScreen' is no kind");
    rows = {kRooms.begin(), kRooms.end()};
    rows[level3].level.replay = nullptr;
    EXPECT_DEATH(checkRoomTable(s.game(), rows), "level3: no stored replay");
}

}  // namespace
}  // namespace orb::test
