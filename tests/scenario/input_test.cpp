// Action mapping: every source of each action, by phase.
#include "game/input/input.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

// GoogleTest builds a new fixture for each test, so rebound keys, the platform and held buttons do
// not carry over. flight() and menus() each fill a new InputActions from the current input state
// without running a game frame, so both mappings can be compared on the same press.
struct Mapping : ::testing::Test {
    Scenario s{{}};
    InputState& in() { return s.game().input(); }
    InputActions flight() {
        InputActions a;
        input(s.game(), a);
        return a;
    }
    InputActions menus() {
        InputActions a;
        input_menus(s.game(), a);
        return a;
    }
    // beginFrame comes first so that the key change belongs to the new frame and reads as a fresh
    // press. The key then stays down until lift().
    void tap(int code) {  // down in one frame
        in().beginFrame();
        in().setKey(code, true);
    }
    // Opens a new frame as tap() does, so the release edge can be read until the next beginFrame.
    void lift(int code) {
        in().beginFrame();
        in().setKey(code, false);
    }
};

TEST_F(Mapping, ThrustKeysAndTurnKeys) {
    struct Case { int key; bool thrust, up, left; };
    const Case cases[] = {
        {key::Up, true, true, false},   {key::letter('W'), true, true, false},
        {key::Space, true, false, false}, {key::letter('Z'), true, false, false},
        {key::letter('A'), false, false, true}, {key::Left, false, false, true},
    };
    for (const Case& c : cases) {
        tap(c.key);
        InputActions a = flight();
        EXPECT_EQ(a.btnThrust, c.thrust) << c.key;
        // For the turn keys c.thrust is false, so this line and the release check below also prove
        // that they raise no thrust edge.
        EXPECT_EQ(a.btnThrust_pressed, c.thrust) << c.key;
        EXPECT_EQ(a.key_up, c.up) << c.key;
        EXPECT_EQ(a.key_left, c.left) << c.key;
        lift(c.key);
        a = flight();
        EXPECT_FALSE(a.btnThrust);
        EXPECT_EQ(a.btnThrust_released, c.thrust) << c.key;
    }
}

TEST_F(Mapping, ConfirmOnReleaseInFlightOnPressInMenus) {
    // One key shows both edges: its press selects in menus and its release selects in flight, and
    // each mapping stays false on the other's edge.
    tap(key::letter('A'));
    EXPECT_FALSE(flight().key_menuSelect);
    EXPECT_TRUE(menus().key_menuSelect);
    lift(key::letter('A'));
    EXPECT_TRUE(flight().key_menuSelect);
    EXPECT_FALSE(menus().key_menuSelect);
    // Enter, Space and Z confirm in menus only; Escape goes back in menus only.
    for (int k : {key::Enter, key::Space, key::letter('Z')}) {
        tap(k);
        EXPECT_TRUE(menus().key_menuSelect) << k;
        // The release is the edge on which flight confirms, so this is the moment when a wrongly
        // mapped key would show.
        lift(k);
        EXPECT_FALSE(flight().key_menuSelect) << k;
    }
    tap(key::Escape);
    EXPECT_TRUE(menus().key_menuBack);
    lift(key::Escape);
    EXPECT_FALSE(flight().key_menuBack);
}

TEST_F(Mapping, MenuMovementTakesLettersOnlyInFlightMapping) {
    tap(key::letter('D'));
    EXPECT_TRUE(flight().key_right_pressed);
    EXPECT_FALSE(menus().key_right_pressed);
    // D is still held, but the tap opens a new frame, so the menu flag comes from Right.
    tap(key::Right);
    EXPECT_TRUE(menus().key_right_pressed);
}

TEST_F(Mapping, MenuMappingLeavesFlightFieldsAlone) {
    InputActions a;
    // Set beforehand because input_menus writes into the caller's struct; menus() starts from a
    // new one and could not show a field being cleared.
    a.btnThrust = a.key_left = a.key_slow = true;
    input_menus(s.game(), a);
    EXPECT_TRUE(a.btnThrust);
    EXPECT_TRUE(a.key_left);
    EXPECT_TRUE(a.key_slow);
}

TEST_F(Mapping, ReboundKeyMovesTurningButLettersPadAndStickStay) {
    // The global holds the key code itself, and both mappings follow it at once.
    s.game().g.key_left = key::letter('J');
    tap(key::letter('J'));
    EXPECT_TRUE(flight().key_left);
    EXPECT_TRUE(menus().key_left_pressed);
    lift(key::letter('J'));
    // The arrow gave left until the rebinding, and now it must feed neither mapping.
    tap(key::Left);
    EXPECT_FALSE(flight().key_left);
    EXPECT_FALSE(menus().key_left_pressed);
    lift(key::Left);
    in().setPadButton(0, PadButton::DpLeft, true);
    EXPECT_TRUE(flight().key_left);
    EXPECT_TRUE(menus().key_left_pressed);
}

TEST_F(Mapping, StickAxisHoldsDirectionWithoutEdges) {
    // The second argument picks the axis: false moves left and right, true up and down. -0.3 is
    // past the threshold of -0.25, so the direction is held, yet the axis alone gives no pressed
    // edge.
    in().setPadAxis(0, false, -0.3);
    InputActions a = flight();
    EXPECT_TRUE(a.key_left);
    EXPECT_FALSE(a.key_left_pressed);
    // Exactly on the threshold does not count as held.
    in().setPadAxis(0, false, -0.25);
    EXPECT_FALSE(flight().key_left) << "the comparison is strict";
    in().setPadAxis(0, true, -0.5);
    EXPECT_TRUE(flight().key_up);
}

// The flag array is indexed by pad, so entry 1 shows that the second pad's stick is read too.
TEST_F(Mapping, StickFlagsFollowTheAxisSign) {
    // The "down" flags come from the stick pushed up, so they feed the up actions.
    s.game().g.stick_down_pressed[1] = 1;
    EXPECT_TRUE(flight().key_up_pressed);
    EXPECT_TRUE(menus().key_up_pressed);
    EXPECT_FALSE(menus().key_down_pressed);
}

TEST_F(Mapping, PadsTwoAndThreeAreIgnored) {
    // Each pad gives a face button, a direction button, a full axis and a stick flag together, so
    // a mapping that reads past pads 0 and 1 fails at least one check.
    for (int pad : {2, 3}) {
        in().beginFrame();
        in().setPadButton(pad, PadButton::Face1, true);
        in().setPadButton(pad, PadButton::DpLeft, true);
        in().setPadAxis(pad, false, -1);
        s.game().g.stick_left_pressed[std::size_t(pad)] = 1;
        InputActions a = flight();
        EXPECT_FALSE(a.btnThrust);
        EXPECT_FALSE(a.key_left);
        EXPECT_FALSE(menus().key_left_pressed);
        EXPECT_FALSE(menus().key_menuSelect);
    }
}

TEST_F(Mapping, SwitchBuildSwapsConfirmAndBack) {
    struct Case { double platform; PadButton confirm, back; };
    for (Case c : {Case{0, PadButton::Face2, PadButton::Face1}, Case{1, PadButton::Face1, PadButton::Face2},
                   Case{2, PadButton::Face1, PadButton::Face2}}) {
        // The mapping reads the platform when it is called, so changing the global is enough and
        // one scenario serves the three cases.
        s.game().g.platform = c.platform;
        in().beginFrame();
        in().setPadButton(0, c.confirm, true);
        EXPECT_TRUE(menus().key_menuSelect) << c.platform;
        EXPECT_FALSE(menus().key_menuBack) << c.platform;
        in().beginFrame();
        in().setPadButton(0, c.confirm, false);
        EXPECT_TRUE(flight().key_menuSelect) << c.platform;
        in().beginFrame();
        // Back is pressed on pad 1 while confirm used pad 0, so the swap is checked on both pads.
        in().setPadButton(1, c.back, true);
        EXPECT_TRUE(menus().key_menuBack) << c.platform;
        // Releases the button so that the next case starts with it up; Face1 is back in the first
        // case and confirm in the second.
        in().beginFrame();
        in().setPadButton(1, c.back, false);
    }
}

TEST_F(Mapping, SlowStartAndSelect) {
    for (int k : {key::letter('Q'), key::Slash, key::letter('X')}) {
        tap(k);
        EXPECT_TRUE(flight().key_slow_pressed) << k;
        lift(k);
    }
    in().setPadButton(0, PadButton::LShoulder, true);
    EXPECT_TRUE(flight().key_slow);
    tap(key::function(6));
    EXPECT_TRUE(menus().key_select_pressed);
    in().setPadButton(1, PadButton::Start, true);
    EXPECT_TRUE(menus().key_start_pressed);
    EXPECT_TRUE(menus().key_menuSelect) << "start also confirms in menus";
}

}  // namespace
}  // namespace orb::test
