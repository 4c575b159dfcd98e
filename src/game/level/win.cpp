// The level-won fade: the screen goes dark over 20 frames, holds, and the level end runs on
// the 61st frame. Inside the fade a small card shows how the level went; it only draws.
#include "game/level/win.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "base/checked_int.hpp"
#include "base/colour.hpp"
#include "game/core/game.hpp"
#include "game/core/game_modes.hpp"
#include "game/core/rooms.hpp"
#include "game/level/cover.hpp"
#include "game/menus/outlined_drawing.hpp"
#include "game/modes/level_end.hpp"
#include "game/modes/run_records.hpp"
#include "game/modes/time_text.hpp"
#include "game/level/level_kinds.hpp"

namespace orb {

namespace {

constexpr double kOutside = 200;  // px beyond the room's far corner, out of every contact
constexpr double kFadeStep = 0.05;
constexpr double kEndAfter = 60;  // frames

// The card: it comes in as the screen darkens and stays until the level end.
constexpr double kCardFrom = 3, kCardIn = 9;     // frames: first shown, fully shown after
constexpr double kCardRise = 6;                  // px it rises while it comes in
constexpr double kCardMinWidth = 120, kCardPadding = 12;  // px, the width and either side of the text
constexpr double kCardTop = 7, kTitleGap = 13, kLinePitch = 10, kCardBottom = 3;  // px
constexpr std::uint32_t kPanel = hexColor(0x12121C), kEdge = hexColor(0xC8D0E0);  // the canvas's form
// Text colours as 0xRRGGBB, as the outlined text takes them.
constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr std::uint32_t kBeaten = 0x7CF08A, kSlower = 0xFFB4A0;
constexpr double kPanelAlpha = 0.88, kEdgeAlpha = 0.6;

struct CardLine {
    std::string text;
    std::uint32_t colour = kWhite;
};

struct WinFields : FieldsBase {
    double timer = 0;
    // What the card shows of the records, read once as the level is won (before the level
    // end writes the new ones); not rule fields.
    bool timed = false;        // a timed single-level attempt whose records are kept
    double best = kNoRecord;   // the stored best time then, in frames
    void visit(FieldVisitor& v) override { v.real("timer", timer); }
};

// The stored best time of this level room, or kNoRecord.
double storedBest(Game& game) {
    const auto records = readLevelRecords(game);
    for (int n = 0; n < kRecordLevels; ++n)
        if (recordLevelRoom(n) == game.room()) return records[std::size_t(n)].runTime;
    return kNoRecord;
}

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "LEVEL 5 CLEAR", "SECRET 2 CLEAR", "FINALE CLEAR".
std::string cardTitle(const Game& game) {
    const RoomRow& row = roomRow(game, game.room());
    const std::string label = row.level.label ? row.level.label : "";
    if (row.kind == RoomKind::finale) return "FINALE CLEAR";
    if (row.kind == RoomKind::secretLevel && label.size() > 2) return "SECRET " + label.substr(2) + " CLEAR";
    if (row.kind == RoomKind::level && !label.empty()) return upper(label) + " CLEAR";
    return "LEVEL CLEAR";
}

std::string wholeNumber(double v) { return std::to_string(clampToInt<long long>(std::round(v))); }

// The level's own time and deaths (in a full run, its share since the room was entered) and,
// in a timed attempt, how it compares with the best kept before it: green when beaten.
std::vector<CardLine> cardLines(const Game& game, const WinFields& f) {
    const GameGlobals& g = game.g;
    const double time = std::max(0.0, g.timeCounter - g.levelEntryTime);
    const double deaths = std::max(0.0, g.deaths - g.levelEntryDeaths);
    std::vector<CardLine> lines{{"TIME  " + timeText(time, true)}, {"DEATHS  " + wholeNumber(deaths)}};
    if (!f.timed) return lines;
    if (!(f.best < kNoRecord)) {
        lines.push_back({"NEW BEST", kBeaten});
        return lines;
    }
    const double diff = time - f.best;
    const bool beaten = diff < 0;
    lines.push_back({std::string("BEST  ") + (beaten ? "-" : "+") + timeText(std::fabs(diff), true),
                     beaten ? kBeaten : kSlower});
    return lines;
}

void drawCard(Game& game, const WinFields& f) {
    const double t = std::clamp((f.timer - kCardFrom) / kCardIn, 0.0, 1.0);
    if (t <= 0) return;
    Canvas& c = game.canvas;
    const std::string title = cardTitle(game);
    const std::vector<CardLine> lines = cardLines(game, f);
    double width = kCardMinWidth;
    for (const CardLine& l : lines) width = std::max(width, Canvas::textWidth(l.text) + 2 * kCardPadding);
    width = std::max(width, Canvas::textWidth(title) + 2 * kCardPadding);
    const double height = kCardTop + kTitleGap + kLinePitch * double(lines.size()) + kCardBottom;
    const double left = std::floor((kScreenWidth - width) / 2);
    const double top = std::floor((kScreenHeight - height) / 2 + kCardRise * (1 - t) * (1 - t));
    const double right = left + width - 1, bottom = top + height - 1;
    c.fillRect(left, top, right, bottom, kPanel, kPanelAlpha * t);
    c.fillRect(left, top, right, top, kEdge, kEdgeAlpha * t);
    c.fillRect(left, bottom, right, bottom, kEdge, kEdgeAlpha * t);
    c.fillRect(left, top, left, bottom, kEdge, kEdgeAlpha * t);
    c.fillRect(right, top, right, bottom, kEdge, kEdgeAlpha * t);
    c.setHAlign(HAlign::Centre);
    c.setVAlign(VAlign::Top);
    c.setAlpha(t);
    const double mid = left + std::floor(width / 2);
    double y = top + kCardTop;
    drawTextOutlined(game, mid, y, kBlack, kWhite, title);
    c.fillRect(mid - 20, y + kTitleGap - 4, mid + 19, y + kTitleGap - 4, kEdge, kEdgeAlpha * t);
    y += kTitleGap;
    for (const CardLine& l : lines) {
        drawTextOutlined(game, mid, y, kBlack, l.colour, l.text);
        y += kLinePitch;
    }
    c.setAlpha(1);
    c.setHAlign(HAlign::Left);
}

void winCreate(Game& game, Entity& e) {
    e.x = game.rt.roomWidth() + kOutside;
    e.y = game.rt.roomHeight() + kOutside;
    e.alpha = 0;
    auto& f = e.fieldsOf<WinFields>();
    f.timer = 0;
    const ModeRules& mode = modeRules(game.g);
    f.timed = mode.records == Records::timeAndDeaths && keepsResults(game);
    if (f.timed) f.best = storedBest(game);
}

void winDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<WinFields>();
    e.alpha += kFadeStep;
    f.timer += 1;
    drawCover(game, e.alpha);
    drawCard(game, f);
    if (f.timer > kEndAfter) levelEnd(game);
}

}  // namespace

void registerWin(Game& game) {
    KindInfo k;
    k.name = "win";
    k.create = winCreate;
    k.drawOverlay = winDrawOverlay;
    k.depth = -9999;
    game.kindSets.edit<LevelKinds>().win = game.kinds.add(k);
}

}  // namespace orb
