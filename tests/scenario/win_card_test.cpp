// The card of the level-won fade: the level's own time and deaths and, in a timed attempt,
// the difference to the best kept before it, green when beaten.
#include <cmath>
#include <fstream>
#include <map>

#include "base/colour.hpp"
#include "game/modes/time_text.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

constexpr std::uint32_t kGreen = hexColor(0x7CF08A);  // as the canvas holds it

// level1 won by its first climb: the ship starts under its one pickup.
std::string quickWinLevel1() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto path = scratchDir() / (std::string("win_card_") + info->name() + ".room");
    std::ofstream(path) << "room level1\nsize 384 216\nplayer 192 150\ncollectible 192 110\n";
    return path.string();
}

// Every coloured text the card drew while the fade ran (the outlines are black), by text.
struct Card {
    std::map<std::string, std::uint32_t> lines;
    double runClock = 0;  // timeCounter once the level was won
    bool has(const std::string& t) const { return lines.count(t) > 0; }
};

Card playToTheCard(const std::string& dir, const std::vector<std::string>& set) {
    std::vector<std::string> args = {"--room", "level1", "--room-file", quickWinLevel1()};
    for (const std::string& s : set) args.insert(args.end(), {"--set", s});
    Scenario s(args, dir);
    keepAsShipped(s);
    s.script("3 down Space\n");
    Card card;
    s.game().canvas.watchText([&card](double, double, std::uint32_t colour, std::string_view text) {
        if (colour != 0x000000) card.lines[std::string(text)] = colour;
    });
    for (int i = 0; i < 200 && s.count("win") == 0; ++i) s.run(1);
    EXPECT_EQ(s.count("win"), 1);
    card.lines.clear();
    card.runClock = s.game().g.timeCounter;
    for (int i = 0; i < 40; ++i) s.run(1);  // well inside the 61 frames of the fade
    s.game().canvas.watchText(nullptr);
    return card;
}

TEST(WinCard, ShowsTheLevelsOwnTimeAndDeathsInARun) {
    // A full run comes into the level with time and deaths from the levels before it.
    const Card card = playToTheCard(freshSaveDir(), {"gameMode=arcade", "timeCounter=5000", "deaths=7"});
    ASSERT_GT(card.runClock, 5000);
    EXPECT_TRUE(card.has("LEVEL 1 CLEAR"));
    EXPECT_TRUE(card.has("TIME  " + timeText(card.runClock - 5000, true)));
    EXPECT_TRUE(card.has("DEATHS  0"));
    for (const auto& [text, colour] : card.lines) EXPECT_EQ(text.find("BEST"), std::string::npos) << text;
}

TEST(WinCard, ComparesATimedAttemptWithTheBestKeptBeforeIt) {
    struct Case {
        const char* stored;  // runs.runs before the attempt
        double bestFrames;   // < 0: no best kept
        bool beaten;
    };
    const Case cases[] = {
        {"", -1, true},
        {"[level1]\nrunTime=100000\n", 100000, true},
        {"[level1]\nrunTime=1\n", 1, false},
    };
    for (const Case& c : cases) {
        const std::string dir = freshSaveDir();
        std::ofstream(dir + "/runs.runs") << c.stored;
        const Card card = playToTheCard(dir, {"gameMode=solo", "soloMode=solospeedrun"});
        EXPECT_TRUE(card.has("TIME  " + timeText(card.runClock, true))) << c.stored;
        std::string best = "NEW BEST";
        if (c.bestFrames >= 0)
            best = std::string("BEST  ") + (c.beaten ? "-" : "+") +
                   timeText(std::fabs(card.runClock - c.bestFrames), true);
        ASSERT_TRUE(card.has(best)) << c.stored << " wants " << best;
        EXPECT_EQ(card.lines.at(best) == kGreen, c.beaten) << best;
    }
}

}  // namespace
}  // namespace orb::test
