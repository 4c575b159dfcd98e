// The mode table: slow motion by mode, a sub-mode left over from the level select that
// does nothing in a full run, and the names the modes are stored and set under.
#include <gtest/gtest.h>

#include "game/core/game_globals.hpp"

namespace orb {
namespace {

TEST(GameModes, SlowMotionAndLeftOverSubMode) {
    struct Case { GameMode mode; SoloMode solo; bool slow; bool save; };
    const Case cases[] = {
        {GameMode::unlimited, SoloMode::practice, true, true},
        {GameMode::arcade, SoloMode::solospeedrun, true, true},  // left over: no effect
        {GameMode::challenge, SoloMode::practice, false, true},
        {GameMode::speedrun, SoloMode::yolo, false, false},
        {GameMode::solo, SoloMode::practice, true, false},
        {GameMode::solo, SoloMode::solospeedrun, false, false},
        {GameMode::solo, SoloMode::yolo, true, false},
    };
    for (const Case& c : cases) {
        GameGlobals g;
        g.gameMode = c.mode;
        g.soloMode = c.solo;
        EXPECT_EQ(slowMotionAllowed(g), c.slow) << modeName(c.mode) << "/" << modeName(c.solo);
        EXPECT_EQ(modeRules(g).pauseHasSave, c.save) << modeName(c.mode) << "/" << modeName(c.solo);
    }
}

TEST(GameModes, NamesRoundTripAndUnknownNamesAreRefused) {
    for (GameMode m : {GameMode::unlimited, GameMode::arcade, GameMode::challenge, GameMode::speedrun, GameMode::solo})
        EXPECT_EQ(gameModeNamed(modeName(m)), m);
    for (SoloMode m : {SoloMode::practice, SoloMode::solospeedrun, SoloMode::yolo}) EXPECT_EQ(soloModeNamed(modeName(m)), m);
    EXPECT_FALSE(gameModeNamed("Arcade"));
    EXPECT_FALSE(gameModeNamed(""));
    EXPECT_FALSE(soloModeNamed("solo"));
}

}  // namespace
}  // namespace orb
