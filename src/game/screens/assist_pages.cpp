/*
 * Runs two settings pages from constant row tables, with one entity kind per page and the same
 * create and draw functions for both. The kind's tableRow leads to its Page, and each row there
 * brings its own functions for showing and changing a value. Every frame the draw step reads the
 * input, moves the cursor, applies a change to game.assists and through writeOption, and only then
 * draws, so a new value shows in the same frame.
 */
#include "game/screens/assist_pages.hpp"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "base/fatal.hpp"
#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/core/settings.hpp"
#include "game/menus/menu_list.hpp"

namespace orb {

namespace {

constexpr double kLabelX = 80, kValueX = 236, kTopY = 44, kPitch = 14;  // px
constexpr double kNoteY = 170;                                             // px
constexpr double kTouchLabelX = art::kTouchColumnLeft + 6, kTouchValueX = art::kTouchColumnRight - 48;
// Where the pages go back to: the options' "More Settings" page that leads to them.
constexpr int kParentRoom = room_settings;

constexpr std::string_view kAssistNote = "ASSISTED ATTEMPTS KEEP NO RECORDS";

std::string onOff(bool v) { return v ? "< ON" : "OFF >"; }

// The next offered speed in the direction of the step: right is slower, left faster.
void stepSpeed(Game& game, int dir) {
    AssistSettings& a = game.assists;
    const std::span<const double> speeds = kGameSpeeds;
    // The search compares through offeredGameSpeed, as the row's text does, so the step starts
    // from the speed on screen. Without a match it stops on the last entry.
    std::size_t at = 0;
    while (at + 1 < speeds.size() && speeds[at] != offeredGameSpeed(a.gameSpeed)) ++at;
    // The ends hold instead of wrapping: from index 2, right goes to 3 and left to 1; from index
    // 0, left stays at 0.
    const std::size_t to = dir > 0 ? std::min(at + 1, speeds.size() - 1) : at == 0 ? 0 : at - 1;
    a.gameSpeed = speeds[to];
    writeOption(game, Option::gameSpeed, a.gameSpeed);
}

// A flag row: right turns it on, left off, confirm flips it.
void setFlag(Game& game, bool& flag, Option o, int dir) {
    // Right on a flag that is already on leaves it on; only confirm (0) depends on the old value.
    flag = dir == 0 ? !flag : dir > 0;
    writeOption(game, o, flag ? 1 : 0);
}

// A row with no change function is the one that leaves the page, so a new setting row needs both
// functions.
struct PageRow {
    std::string_view label;
    std::string (*value)(Game&) = nullptr;   // none: BACK
    void (*change)(Game&, int) = nullptr;    // -1 left, +1 right, 0 confirm
};

constexpr auto kAssistRows = std::to_array<PageRow>({
    {"Game Speed", [](Game& g) { return std::to_string(int(offeredGameSpeed(g.assists.gameSpeed))) + "%"; },
     [](Game& g, int d) {
         // Confirm has no direction to step in, so it leaves the speed alone.
         if (d != 0) stepSpeed(g, d);
     }},
    {"Infinite Lives", [](Game& g) { return onOff(g.assists.infiniteLives); },
     [](Game& g, int d) { setFlag(g, g.assists.infiniteLives, Option::infiniteLives, d); }},
    {"Thrust", [](Game& g) { return std::string(g.assists.toggleThrust ? "< TOGGLE" : "HOLD >"); },
     [](Game& g, int d) { setFlag(g, g.assists.toggleThrust, Option::toggleThrust, d); }},
    {"BACK"},
});

constexpr auto kComfortRows = std::to_array<PageRow>({
    {"Reduce Flashing", [](Game& g) { return onOff(g.assists.reduceFlashing); },
     [](Game& g, int d) { setFlag(g, g.assists.reduceFlashing, Option::reduceFlashing, d); }},
    {"Input Display", [](Game& g) { return onOff(g.assists.inputDisplay); },
     [](Game& g, int d) { setFlag(g, g.assists.inputDisplay, Option::inputDisplay, d); }},
    {"BACK"},
});

struct Page {
    std::span<const PageRow> rows;
    std::string_view note;  // a line under the rows; empty for none
};
constexpr Page kAssistPage{kAssistRows, kAssistNote}, kComfortPage{kComfortRows, {}};

// The cast is unchecked: tableRow must point to a Page for each kind that uses these functions. A
// kind without one stops here with an error naming it.
const Page& pageOf(Game& game, const Entity& e) {
    const KindInfo& kind = game.kinds[e.kind];
    if (!kind.tableRow) internalError("the kind '" + kind.name + "' has no page rows");
    return *static_cast<const Page*>(kind.tableRow);
}

double lineY(int row) { return kTopY + kPitch * row; }

void leave(Game& game) {
    playSound(game, snd::menuConfirm);
    game.rt.gotoRoom(kParentRoom);
}

void pageDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<MenuFields>();
    const Page& page = pageOf(game, e);
    input_menus(game, f.act);
    const int last = int(page.rows.size()) - 1;
    moveCursor(game, f.act, f.mpos, last);
    const PageRow& row = page.rows[std::size_t(f.mpos)];
    if (row.change) {
        // Left wins when both are pressed in one frame.
        const int dir = f.act.key_left_pressed ? -1 : f.act.key_right_pressed ? 1 : 0;
        if (dir != 0 || f.act.key_menuSelect) {
            playSound(game, snd::menuConfirm);
            row.change(game, dir);
        }
    }
    // With the touch keys drawn, everything stays in the column between them.
    const bool touch = touchKeysShown(game);
    const double labelX = touch ? kTouchLabelX : kLabelX, valueX = touch ? kTouchValueX : kValueX;
    game.canvas.setHAlign(HAlign::Left);
    game.canvas.setVAlign(VAlign::Top);
    game.canvas.setAlpha(1);
    for (std::size_t i = 0; i < page.rows.size(); ++i) {
        const PageRow& r = page.rows[i];
        drawMenuRow(game, labelX, valueX, lineY(int(i)), r.label, r.value ? r.value(game) : "");
    }
    drawMenuArrow(game, labelX, lineY(int(f.mpos)), row.label);
    // The note skips one line below the rows: with four rows it stands at lineY(5) = 44 + 14 * 5 =
    // 114.
    if (!page.note.empty() && touch)
        drawMenuLine(game, art::kTouchColumnCentre, lineY(int(page.rows.size()) + 1),
                     wrapText(page.note, art::kTouchColumnWidth), HAlign::Centre);
    else if (!page.note.empty())
        drawMenuLine(game, kScreenWidth / 2.0, kNoteY, page.note, HAlign::Centre);
    if (f.act.key_menuBack || (!row.change && f.act.key_menuSelect)) leave(game);
}

void pageCreate(Game&, Entity& e) { e.fieldsOf<MenuFields>().mpos = 0; }

}  // namespace

void registerAssistPages(Game& game) {
    // One KindInfo serves both kinds: the second keeps create and drawOverlay and replaces just
    // the name and the page.
    KindInfo k;
    k.name = "assistMenu";
    k.create = pageCreate;
    k.drawOverlay = pageDrawOverlay;
    k.tableRow = &kAssistPage;
    game.kinds.add(k);
    k.name = "comfortMenu";
    k.tableRow = &kComfortPage;
    game.kinds.add(k);
}

}  // namespace orb
