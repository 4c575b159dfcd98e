// The controls screens after loading and from the options, the hidden key combination,
// and the credits' climb, drift, limits and way out.
#include "scenario.hpp"

namespace orb::test {
namespace {

TEST(ShowControls, LaunchGoesThroughTheControlsToTheMainMenuOnAThrustFromTheSixthFrame) {
    // Frames 1 and 2 are the loading screen; the controls screen draws its first frame in frame 3.
    for (int press = 3; press <= 9; ++press) {
        // A new game for each press frame, so that an earlier press cannot count towards a later
        // one.
        Scenario s({});
        s.script(tap(press, "Space"));
        s.run(press);
        // The controls screen's own frame is press - 2: a press in frame 7 is its fifth and is
        // ignored, one in frame 8 is its sixth and leaves.
        const bool leaves = press - 2 > 5;
        EXPECT_EQ(s.room(), leaves ? "room_mainMenu" : "room_showControls") << "press in frame " << press;
    }
    Scenario pad({});
    pad.script("9 pad0 down face1\n");
    pad.run(9);
    EXPECT_EQ(pad.room(), "room_mainMenu");
}

TEST(ShowControls, FromTheOptionsItLeadsBackAndHidesTheSnailCombination) {
    // Opened directly, without the loading screen before it, so script frames are also the
    // screen's own frames here.
    Scenario s({"--room", "room_showControlsMenu"});
    s.run(1);
    s.script(tap(12, "Z"));
    s.run(11);
    EXPECT_EQ(s.room(), "room_options");

    Scenario snail({"--room", "room_showControlsMenu", "--set", "gameMode=speedrun", "--set", "deaths=2"});
    snail.run(1);
    snail.script("5 down 7\n5 down 4\n6 down 9\n");  // too early: the sixth frame is frame 7
    snail.run(5);
    EXPECT_EQ(snail.room(), "room_showControlsMenu");
    // 7 and 4 are still held from the early try; only 9 is let go and pressed again, now late
    // enough to complete the combination.
    snail.script("8 up 9\n9 down 9\n");
    snail.run(3);
    EXPECT_EQ(snail.room(), "snailLevel");
    EXPECT_EQ(snail.game().g.achievementToastString, "That really wasn't worth the time. But good job!");
    EXPECT_EQ(modeName(snail.game().g.gameMode), "speedrun") << "no run counters or mode are touched";
    EXPECT_EQ(snail.game().g.deaths, 2);

    Scenario afterLoading({});
    // The controls screen starts in frame 3 here, so frames 9 and 10 are past its sixth frame: the
    // combination fails because of where the screen was opened, not because it came too early.
    afterLoading.script("9 down 7\n9 down 4\n10 down 9\n");
    afterLoading.run(12);
    EXPECT_EQ(afterLoading.room(), "room_showControls") << "the combination works only from the options";
}

struct CreditsProbe {
    double yPos = 0, yspeed = 0, vspd = 0;
};

// Reads the credits' numbers by field name through the visitor. A name that is not visited leaves
// its value at 0, so a renamed field shows up as a wrong number in the checks.
CreditsProbe probe(Scenario& s) {
    CreditsProbe p;
    struct V : FieldVisitor {
        CreditsProbe* p;
        void real(const char* n, double& v) override {
            std::string name = n;
            if (name == "yPos") p->yPos = v;
            if (name == "yspeed") p->yspeed = v;
            if (name == "vspd") p->vspd = v;
        }
        void text(const char*, std::string&) override {}
    } v;
    // A local struct cannot use the function's own variables, so it is handed a pointer to the
    // result before the visit.
    v.p = &p;
    s.first("credits")->fields->visit(v);
    return p;
}

TEST(Credits, ThrustLiftsTheBlockToItsLimitAndItSinksHomeWithoutIt) {
    Scenario s({"--room", "room_credits"});
    s.run(1);
    s.run(30);
    EXPECT_EQ(probe(s).yPos, 68) << "at rest without thrust";
    const double restY1 = s.game().g.menubg1y;
    // 31 frames have run, so the thrust begins in the very next one and the check after it sees a
    // single frame of climb.
    s.script("32 down Space\n");
    s.run(1);
    EXPECT_NEAR(s.game().g.menubg1y - restY1, 0.15 + 0.06, 1e-9) << "drift plus the climb's push";
    s.run(3);
    EXPECT_LT(probe(s).yPos, 68) << "rises once the upward speed beats the drift";
    s.run(1000);
    EXPECT_EQ(probe(s).yPos, -398) << "never above -398";
    EXPECT_EQ(probe(s).yspeed, 1.75);
    EXPECT_EQ(probe(s).vspd, 0.75) << "the steady drift";
    const double pinned = s.game().g.menubg3y;
    s.run(10);
    // The block is held at -398, beyond -360, so ten frames move this layer by its drift of 0.35 a
    // frame alone, 3.5 in all.
    EXPECT_NEAR(s.game().g.menubg3y - pinned, 10 * 0.35, 1e-6) << "above -360 the climb no longer pushes";
    s.script(std::to_string(s.frame() + 1) + " up Space\n");
    s.run(1000);
    EXPECT_EQ(probe(s).yPos, 68) << "home again";
    EXPECT_EQ(s.room(), "room_credits");
}

TEST(Credits, ReleasingSOrXLeavesForTheOptions) {
    for (const char* key : {"S", "X"}) {
        Scenario s({"--room", "room_credits"});
        s.run(1);
        s.script(std::string("3 down ") + key + "\n");
        // Runs to frame 4 with the key held since frame 3, so neither the press nor the holding
        // may leave; the release in frame 5 does.
        s.run(3);
        EXPECT_EQ(s.room(), "room_credits") << "a press is not enough";
        s.script(std::string("5 up ") + key + "\n");
        s.run(1);
        EXPECT_EQ(s.room(), "room_options") << key;
    }
}

// Back is the same on every screen that has one: Escape and the pad's back button lead to
// the screen before, as the controls picture promises.
TEST(FrontEnd, EscapeAndThePadBackButtonLeaveEveryScreenWithABackAction) {
    struct Case { const char* room; const char* parent; };
    const Case cases[] = {{"room_gameSelect", "room_mainMenu"},   {"room_levelSelect", "room_gameSelect"},
                          {"room_loadSave", "room_mainMenu"},     {"room_options", "room_mainMenu"},
                          {"room_pointerSelect", "room_options"}, {"room_shipSelect", "room_options"},
                          {"room_achievements", "room_mainMenu"}, {"room_credits", "room_options"}};
    for (const Case& c : cases)
        for (const std::string& script : {tap(3, "Escape"), std::string("3 pad0 down face2\n4 pad0 up face2\n")}) {
            // Each room is opened directly, so the expected parent belongs to the screen itself
            // and does not depend on the way the player came.
            Scenario s({"--room", c.room});
            s.script(script);
            s.run(6);
            EXPECT_EQ(s.room(), c.parent) << c.room << " with " << script;
        }
}

}  // namespace
}  // namespace orb::test
