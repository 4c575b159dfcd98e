// The resource tables as data: every row names images that exist, the ship grid is full
// on the builds that have slots 14 and 15 and empty there on the others, and the
// achievement rows stand in their numbers' order under their flag names.
#include <set>
#include <string>

#include "game/achievements/achievements.hpp"
#include "game/core/rooms.hpp"
#include "game/ship/ships.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

TEST(Tables, ShipRowsNameRealImagesAndFillTheGrid) {
    Scenario s({});
    std::set<int> values;
    for (const ShipRow* r = shipRowsBegin(); r != shipRowsEnd(); ++r) {
        EXPECT_TRUE(values.insert(r->value).second) << "two ships share the value " << r->value;
        EXPECT_NE(s.game().image(r->image), nullptr) << r->image;
        EXPECT_NE(s.game().image(r->exhaust.image), nullptr) << r->exhaust.image;
        EXPECT_EQ(r->unlock == ShipUnlock::always, std::string(r->closedLabel).empty()) << r->label;
    }
    EXPECT_NE(s.game().image(kLockedShipImage), nullptr);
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
}

}  // namespace
}  // namespace orb::test
