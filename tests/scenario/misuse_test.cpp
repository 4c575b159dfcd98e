// Misuse of the game's own tables stops the game at once with a message that names it,
// instead of a silent replacement or an empty draw.
#include "art/images.hpp"
#include "engine/kinds.hpp"
#include "game/achievements/achievements.hpp"
#include "game/core/game_modes.hpp"
#include "game/modes/run_records.hpp"
#include "game/core/rooms.hpp"
#include "game/ship/ship_kinds.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

// Each check provokes one misuse and expects the process to end with a message that names the
// culprit. EXPECT_DEATH runs its statement in a child process and matches the text as a regular
// expression against the child's error output, so the test itself goes on to the next check.
// OneFields and OtherFields are empty and differ only in type, which is all the field check needs.
struct OneFields : FieldsBase {
    void visit(FieldVisitor&) override {}
};
struct OtherFields : FieldsBase {
    void visit(FieldVisitor&) override {}
};

TEST(MisuseDeathTest, TablesRefuseWhatTheyDoNotHold) {
    // In this style the child starts the test program afresh and runs this test again up to its
    // own statement, so the Scenario below is built anew in each later child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            KindTable kinds;
            KindInfo k;
            k.name = "twice";
            kinds.add(k);
            kinds.add(k);
        },
        "the kind 'twice' is registered twice");
    // Indices count from 0, so the count itself is the first one out of range.
    EXPECT_DEATH(roomRow(kRoomCount), "no room has the index " + std::to_string(kRoomCount));
    EXPECT_DEATH(
        {
            Entity e;
            e.fieldsOf<OneFields>();
            e.fieldsOf<OtherFields>();
        },
        "carrying other fields");
    Scenario s({});
    EXPECT_DEATH(s.game().rt.gotoRoom(-1), "no room has the index -1");
    EXPECT_DEATH(s.game().image("spr_noSuchImage"), "no image is named 'spr_noSuchImage'");
    EXPECT_DEATH(s.game().kinds.require("noSuchKind"), "no kind is registered as 'noSuchKind'");
    EXPECT_DEATH(roomRow(std::string("noSuchRoom")), "no room is named 'noSuchRoom'");
    EXPECT_DEATH(roomRow(s.game(), 1000), "no room has the index 1000");
    EXPECT_DEATH(KindSets{}.get<ShipKinds>(), "no kinds are registered for the ship");
    EXPECT_DEATH(achievementRow(ach::Id(0)), "no achievement has the number 0");
    EXPECT_DEATH(modeRules(GameMode(99), SoloMode::practice), "no rules for the mode");
    EXPECT_DEATH(recordLevelRoom(kRecordLevels), "the level select has no level " + std::to_string(kRecordLevels));
    EXPECT_DEATH(
        {
            ImageStore store;
            art::addLevelBackdrop(store, "noSuchLevel", "noSuchLevel", {});
        },
        "no backdrop recipe for the room 'noSuchLevel'");
}

}  // namespace
}  // namespace orb::test
