// While the touch overlay shows, no text of a front-end screen lies under a key: every text
// drawn (its outline passes too) is measured against the keys the overlay shows there. The
// level select's cell pictures, with the cursor frame's room around them, keep clear too.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "art/touch_layout.hpp"
#include "game/core/rooms.hpp"
#include "game/input/touch_keys.hpp"
#include "game/screens/level_select.hpp"
#include "game/modes/run_records.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

struct TextBox {
    double left, top, right, bottom;
    std::string text;
};

// Records the box of every text drawn, from the canvas's alignment at the time.
class TextBoxes {
public:
    explicit TextBoxes(Canvas& canvas) : canvas_(canvas) {
        canvas_.watchText([this](double x, double y, std::uint32_t, std::string_view text) {
            const double w = Canvas::textWidth(text), h = Canvas::textHeight(text);
            double left = x;
            if (canvas_.halign() == HAlign::Centre) left = x - w / 2;
            if (canvas_.halign() == HAlign::Right) left = x - w;
            if (w > 0) boxes_.push_back({left, y, left + w, y + h, std::string(text)});
        });
    }
    ~TextBoxes() { canvas_.watchText(nullptr); }
    const std::vector<TextBox>& boxes() const { return boxes_; }

private:
    Canvas& canvas_;
    std::vector<TextBox> boxes_;
};

bool meets(const TextBox& t, const art::TouchKeyArea& k) {
    return t.left < k.x + k.width && t.right > k.x && t.top < k.y + k.height && t.bottom > k.y;
}

// The texts under a key in one drawn frame of `room`, after `script`, as "text @ key" lines.
std::string textsUnderKeys(const std::string& room, std::vector<std::string> extra, const std::string& script,
                           const std::string& saveDir = "") {
    std::vector<std::string> args = {"--room", room};
    args.insert(args.end(), extra.begin(), extra.end());
    Scenario s(args, saveDir);
    s.game().input().noteTouchScreen();
    if (!script.empty()) s.script(script);
    s.run(30);
    TextBoxes texts(s.game().canvas);
    s.run(1);
    std::ostringstream out;
    const auto keys = shownTouchKeys(s.game());
    EXPECT_FALSE(keys.empty()) << room << ": the overlay shows";
    EXPECT_FALSE(texts.boxes().empty()) << room << ": the screen draws text";
    for (const TextBox& t : texts.boxes())
        for (const art::TouchKeyArea& k : keys)
            if (meets(t, k)) out << "'" << t.text << "' at " << t.left << "," << t.top << " under the key at " << k.x
                                 << "," << k.y << "\n";
    if (room == "room_levelSelect")
        for (int n = 0; n < kRecordLevels; ++n) {
            constexpr double kFrameRoom = 2;  // the cursor frame stands out this far around a cell
            const LevelCell c = levelCell(s.game(), n);
            const TextBox cell{c.left - kFrameRoom, c.top - kFrameRoom, c.right + kFrameRoom, c.bottom + kFrameRoom,
                               "cell " + std::to_string(n)};
            for (const art::TouchKeyArea& k : keys)
                if (meets(cell, k)) out << cell.text << " at " << cell.left << "," << cell.top << " under the key at " << k.x
                                        << "," << k.y << "\n";
        }
    return out.str();
}

// Every screen room of the room table but those the touch controls picture covers.
std::vector<std::string> frontEndRooms() {
    std::vector<std::string> rooms;
    for (const RoomRow& r : kRooms) {
        const bool covered = r.id == room_startup || r.id == room_showControls || r.id == room_showControlsMenu;
        if (r.screen && !covered) rooms.push_back(r.name);
    }
    return rooms;
}

TEST(TouchLayout, NoTextOfAFrontEndScreenLiesUnderAKey) {
    const std::vector<std::string> rooms = frontEndRooms();
    ASSERT_GE(rooms.size(), 10u);
    for (const std::string& room : rooms) EXPECT_EQ(textsUnderKeys(room, {}, ""), "") << room;
}

// The screens in their fuller states: a result screen of a modified game (its extra line),
// the level select with a record and the cursor on the sub-modes, a load screen with a save,
// the credits on the way up, the ship select on a closed ship's long label.
TEST(TouchLayout, NoTextLiesUnderAKeyInTheScreensFullerStates) {
    for (const char* room : {"room_soloRunResults", "room_gameOver", "room_speedrunResults"})
        EXPECT_EQ(textsUnderKeys(room, {"--room-file", fixture("level/level1.room"), "--set", "platform=1"}, ""), "")
            << room;
    {
        const std::string dir = freshSaveDir();
        std::ofstream(dir + "/runs.runs") << "[level1]\nrunTime=123456\nrunDeaths=12\n";
        EXPECT_EQ(textsUnderKeys("room_levelSelect", {}, "", dir), "") << "a record";
    }
    EXPECT_EQ(textsUnderKeys("room_levelSelect", {}, tap(3, "Left") + tap(5, "Down") + tap(7, "Down")), "")
        << "the sub-modes";
    {
        const std::string dir = freshSaveDir();
        std::ofstream(dir + "/orbivaneQuickSave.sav")
            << "[save_dnt]\ngameMode=\"YXJjYWRl\"\nlevel=\"Ng==\"\ndeaths=\"Mg==\"\ntimer=\"MQ==\"\ntime=\"MzAw\"\n"
               "token=\"MA==\"\ntimeDisp=\"MDowNS4wMA==\"\nslowtime=\"MA==\"\n";
        EXPECT_EQ(textsUnderKeys("room_loadSave", {}, "", dir), "") << "a save";
    }
    EXPECT_EQ(textsUnderKeys("room_credits", {}, "3 down Z\n"), "") << "climbing";
    EXPECT_EQ(textsUnderKeys("room_shipSelect", {}, tap(3, "Down") + tap(5, "Down") + tap(7, "Right")), "")
        << "a closed ship";
    EXPECT_EQ(textsUnderKeys("room_options", {}, tap(3, "Down")), "") << "options";
}

}  // namespace
}  // namespace orb::test
