// While a pad is in use every screen names its Select and Back buttons in the bottom-right
// corner, clear of the screen's own texts; the pause menus do too. A keyboard or touch player
// sees no prompt.
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/rooms.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

constexpr std::string_view kSelect = " Select   ", kBack = " Back";
constexpr double kGlyphRoom = 16;  // px a glyph takes left of its word, and more

struct TextBox {
    double left, top, right, bottom;
    std::string text;
};

struct Frame {
    std::vector<TextBox> boxes;
    bool has(std::string_view text) const {
        for (const TextBox& b : boxes)
            if (b.text == text) return true;
        return false;
    }
};

// Every text drawn in the next frame with its box (from the canvas's alignment then).
Frame nextFrame(Scenario& s) {
    Frame f;
    Canvas& canvas = s.game().canvas;
    canvas.watchText([&](double x, double y, std::uint32_t, std::string_view text) {
        const double w = Canvas::textWidth(text), h = Canvas::textHeight(text);
        double left = x;
        if (canvas.halign() == HAlign::Centre) left = x - w / 2;
        if (canvas.halign() == HAlign::Right) left = x - w;
        if (w > 0) f.boxes.push_back({left, y, left + w, y + h, std::string(text)});
    });
    s.run(1);
    canvas.watchText(nullptr);
    return f;
}

// The screen's own texts that meet the prompt (its words and the glyphs before them).
std::string textsUnderThePrompt(const Frame& f) {
    bool found = false;
    TextBox prompt{1e9, 1e9, -1e9, -1e9, ""};
    for (const TextBox& b : f.boxes) {
        if (b.text != kSelect && b.text != kBack) continue;
        found = true;
        prompt = {std::min(prompt.left, b.left - kGlyphRoom), std::min(prompt.top, b.top - 3),
                  std::max(prompt.right, b.right), std::max(prompt.bottom, b.top + 8), ""};
    }
    if (!found) return "no prompt";
    std::string out;
    for (const TextBox& b : f.boxes) {
        if (b.text == kSelect || b.text == kBack) continue;
        if (b.left < prompt.right && b.right > prompt.left && b.top < prompt.bottom && b.bottom > prompt.top)
            out += "'" + b.text + "' at " + std::to_string(int(b.left)) + "," + std::to_string(int(b.top)) + "\n";
    }
    return out;
}

std::string promptClash(const std::string& room, std::vector<std::string> extra = {}, const std::string& script = "",
                        const std::string& saveDir = "") {
    std::vector<std::string> args = {"--room", room};
    args.insert(args.end(), extra.begin(), extra.end());
    Scenario s(args, saveDir);
    s.script("1 pad0 family xbox\n" + script);
    s.run(30);
    return textsUnderThePrompt(nextFrame(s));
}

TEST(ButtonPrompt, EveryScreenNamesThePadsButtonsClearOfItsTexts) {
    int screens = 0;
    for (const RoomRow& r : kRooms) {
        const bool ownHints = r.id == room_startup || r.id == room_showControls || r.id == room_showControlsMenu ||
                              r.id == room_controlsSetup;
        if (!r.screen || ownHints) continue;
        ++screens;
        EXPECT_EQ(promptClash(r.name), "") << r.name;
    }
    EXPECT_GE(screens, 15);
    // Fuller states: a result screen's line that nothing is saved, the level select with a record.
    EXPECT_EQ(promptClash("room_soloRunResults", {"--room-file", fixture("level/level1.room"), "--set", "platform=1"}),
              "");
    const std::string dir = freshSaveDir();
    std::ofstream(dir + "/runs.runs") << "[level1]\nrunTime=123456\nrunDeaths=12\n";
    EXPECT_EQ(promptClash("room_levelSelect", {}, "", dir), "") << "a record";
}

TEST(ButtonPrompt, ShowsForAPadOnlyAndInThePause) {
    {
        Scenario s({"--room", "room_options"});
        s.run(30);
        EXPECT_FALSE(nextFrame(s).has(kBack)) << "no pad, no prompt";
        s.script("31 pad0 down dpdown\n32 pad0 up dpdown\n");
        s.run(2);
        const Frame f = nextFrame(s);
        EXPECT_TRUE(f.has(kSelect) && f.has(kBack));
        s.game().input().noteTouchScreen();
        EXPECT_FALSE(nextFrame(s).has(kBack)) << "touch players have their keys";
    }
    {
        Scenario s({"--room", "room_credits"});
        s.script("1 pad0 connect\n");
        s.run(30);
        const Frame f = nextFrame(s);
        EXPECT_TRUE(f.has(kBack));
        EXPECT_FALSE(f.has(kSelect)) << "nothing to choose in the credits";
    }
    {
        Scenario s({"--room", "level1"});
        s.script("1 pad0 connect\n20 pad0 down start\n21 pad0 up start\n");
        s.run(10);
        EXPECT_FALSE(nextFrame(s).has(kBack)) << "not in flight";
        s.run(20);
        ASSERT_EQ(s.game().g.pause, 1);
        const Frame f = nextFrame(s);
        EXPECT_TRUE(f.has(kSelect) && f.has(kBack)) << "the pause menu";
        EXPECT_EQ(textsUnderThePrompt(f), "");
    }
}

}  // namespace
}  // namespace orb::test
