// The level select. The grid has 4 rows and 5 columns and `mpos` = 5 * row + column:
// columns 0 .. 3 hold the levels the room table offers, in its order (the main levels, then
// the secret levels, each closed until the achievement its row names), column 4 the sub-modes PRACTICE, SPEEDRUN, YOLO and
// BACK. The records are read once on entry; every frame clears the run counters, so a level
// started from here always begins a fresh attempt.
#include "game/screens/level_select.hpp"

#include <array>
#include <optional>
#include <cmath>
#include <string>
#include <string_view>

#include "game/achievements/unlock.hpp"
#include "game/core/game.hpp"
#include "game/core/game_modes.hpp"
#include "game/core/image_names.hpp"
#include "game/core/rooms.hpp"
#include "base/font_6px.hpp"
#include "game/core/run_start.hpp"
#include "game/core/palettes.hpp"
#include "game/screens/level_previews.hpp"
#include "game/modes/online_boards.hpp"
#include "game/menus/menu_list.hpp"
#include "game/modes/run_records.hpp"
#include "game/modes/time_text.hpp"

namespace orb {

namespace {

constexpr int kColumns = 5, kLastPos = 19;
constexpr int kLevelCells = 16;  // columns 0 .. 3 of the four rows
static_assert(kRecordLevels <= kLevelCells, "every level the room table offers has a cell");
// Where the cells stand: the top-left of cell 0, the pitches and the pictures' scale.
struct GridLayout {
    double x, y, pitchX, pitchY, scale;
};
constexpr GridLayout kDeskGrid{10, 22, 70, 42, 1};
// With the key overlay the grid stands, smaller, in the column between the key blocks, over
// the selected level's lines; the sub-modes move to the top left, above the direction keys.
constexpr double kTouchCellScale = 0.625, kTouchPitchX = 46, kTouchPitchY = 38, kTouchGridTop = 24;
constexpr double kTouchGridWidth = 3 * kTouchPitchX + kPreviewWidth * kTouchCellScale;
constexpr GridLayout kTouchGrid{art::kTouchColumnLeft + (art::kTouchColumnWidth - kTouchGridWidth) / 2, kTouchGridTop,
                                kTouchPitchX, kTouchPitchY, kTouchCellScale};
constexpr double kItemX = 334;            // px, centre of column 4
constexpr double kItemDrop = 15;          // px from a row's top to its item text
constexpr double kSelectedY = 192, kInfoY = 204, kInfoLeft = 10, kInfoRight = 374;
constexpr double kBorderGap = 2;          // px the selection frame stands out around a preview
// The marks of the selects: the cursor's frames are gold, the current choice green.
constexpr unsigned kMarkerColour = 0x9CFF8A;
// A closed secret cell shows the lock picture of the closed ships.
constexpr const char* kLockImage = "spr_shipLocked";
// With the key overlay: the sub-modes in the top right corner, above the key blocks, and the
// selected level's lines between the key blocks, under the grid.
constexpr double kTouchItemX = art::kTouchKeyAreas[art::kTouchUp].x + art::kTouchKeyAreas[art::kTouchUp].width / 2.0;
constexpr double kTouchItemTop = 26, kTouchItemPitch = 22;
constexpr double kTouchInfoTop = 184, kTouchInfoLeft = art::kTouchColumnLeft, kTouchInfoRight = art::kTouchColumnRight;
// With an online board: R (or the pad's select button) on a level races the board's best run
// of it as the ghost, in a timed attempt.
constexpr int kRaceKey = key::letter('R');
constexpr std::string_view kRaceHint = " - R: race it";

const LevelFacts& levelFacts(int n) { return roomRow(recordLevelRoom(n)).level; }

struct SubMode {
    int pos;
    std::string_view text;
    std::optional<SoloMode> soloMode;  // none: BACK
};
constexpr SubMode kColumn4[] = {{4, "PRACTICE", SoloMode::practice},
                                {9, "SPEEDRUN", SoloMode::solospeedrun},
                                {14, "YOLO", SoloMode::yolo},
                                {19, "BACK", std::nullopt}};

struct LevelSelectFields : MenuFields {
    std::array<LevelRecord, kRecordLevels> records{};
    std::array<std::string, kRecordLevels> timeDisp{};
    void visit(FieldVisitor& v) override {
        MenuFields::visit(v);
        for (int n = 0; n < kRecordLevels; ++n) {
            const std::string name = levelFacts(n).recordKey;
            v.real((name + "time").c_str(), records[std::size_t(n)].runTime);
            v.real((name + "deaths").c_str(), records[std::size_t(n)].runDeaths);
            v.text((name + "timeDisp").c_str(), timeDisp[std::size_t(n)]);
        }
    }
};

// The level of the cell at `pos`; -1 for column 4 and for a cell no level fills.
int levelAt(int pos) {
    if (pos % kColumns == 4) return -1;
    const int n = 4 * (pos / kColumns) + pos % kColumns;
    return n < kRecordLevels ? n : -1;
}
bool isOpen(GameGlobals& g, int n) {
    const std::optional<ach::Id> by = levelFacts(n).openedBy;
    return !by || achievementFlag(g, *by) == 1;
}
const GridLayout& grid(Game& game) { return touchKeysShown(game) ? kTouchGrid : kDeskGrid; }
double rowTextY(int row) { return kDeskGrid.y + kDeskGrid.pitchY * row + kItemDrop; }
// Where the sub-mode of grid row `row` stands.
double itemX(Game& game) { return touchKeysShown(game) ? kTouchItemX : kItemX; }
double itemY(Game& game, int row) {
    return touchKeysShown(game) ? kTouchItemTop + kTouchItemPitch * row : rowTextY(row);
}
std::string whole(double v) { return std::to_string((long long)std::llround(v)); }

void sprite(Game& game, const char* name, int frame, double x, double y, double xs = 1, double ys = 1) {
    if (const Image* img = game.image(name)) game.canvas.drawSprite(*img, frame, {x, y, xs, ys, 0, 0xFFFFFF, 1});
}

void levelSelectCreate(Game& game, Entity& e) {
    auto& f = e.fieldsOf<LevelSelectFields>();
    f.mpos = 0;
    game.g.gameMode = GameMode::solo;
    drawLevelPreviews(game);
    f.records = readLevelRecords(game);
    bool allMainDeathless = true;
    for (int n = 0; n < kRecordLevels; ++n) {
        f.timeDisp[std::size_t(n)] = framesToTimeDisp(f.records[std::size_t(n)].runTime);
        if (roomRow(recordLevelRoom(n)).kind == RoomKind::level && f.records[std::size_t(n)].runDeaths != 0)
            allMainDeathless = false;
    }
    if (allMainDeathless) unlockAchievement(game, ach::yoloMainStages);
    // Back at the select, the ghost is the player's own best again until a race is asked for.
    BoardsState& o = game.online;
    o.race.reset();
    o.raceStart = false;
    o.raceRoom.clear();
    o.raceLine.clear();
    askBoardBests(game);
}

void drawGrid(Game& game) {
    sprite(game, touchKeysShown(game) ? img::kLevelSelectGuideTouch : img::kLevelSelectGuide, 0, 0, 0);
    const double scale = grid(game).scale;
    for (int n = 0; n < kRecordLevels; ++n) {
        const LevelCell c = levelCell(game, n);
        if (isOpen(game.g, n))
            sprite(game, img::kLevelSelectPreviews, n, c.left, c.top, scale, scale);
        else
            sprite(game, kLockImage, 0, (c.left + c.right) / 2, (c.top + c.bottom) / 2);
    }
    game.canvas.setHAlign(HAlign::Centre);
    for (const SubMode& m : kColumn4) drawMenuText(game, itemX(game), itemY(game, m.pos / kColumns), m.text);
}

// The lines over and under the sub-mode in play, drawn over the cursor's frame so they show
// on the selected item too.
void drawSubModeMarker(Game& game) {
    for (const SubMode& m : kColumn4) {
        if (!m.soloMode || game.g.soloMode != *m.soloMode) continue;
        const double y = itemY(game, m.pos / kColumns), half = Canvas::textWidth(m.text) / 2.0 + 4;
        const double x = itemX(game);
        for (double ly : {y - 3, y + 8}) game.canvas.fillRect(x - half, ly, x + half, ly, hexColor(kMarkerColour), 1);
    }
}

void move(Game& game, LevelSelectFields& f) {
    const InputActions& a = f.act;
    const int p = int(f.mpos);
    gridMove(game, a.key_right_pressed, p != 4 && p != 9 && p != 14, f.mpos, 1);
    const int q = int(f.mpos);
    gridMove(game, a.key_left_pressed, q != 5 && q != 10 && q != 15, f.mpos, -1);
    const int r = int(f.mpos);
    gridMove(game, a.key_down_pressed, r < 15 || r > 18, f.mpos, kColumns);
    const int s = int(f.mpos);
    gridMove(game, a.key_up_pressed, s < 1 || s > 4, f.mpos, -kColumns);
    clampCursor(f.mpos, kLastPos);
}

void drawSelection(Game& game, const LevelSelectFields& f) {
    const int pos = int(f.mpos), n = levelAt(pos);
    if (n >= 0) {
        // The frame keeps its gap around a smaller picture too.
        const LevelCell c = levelCell(game, n);
        const double xs = (c.right - c.left + 2 * kBorderGap) / (kPreviewWidth + 2 * kBorderGap);
        const double ys = (c.bottom - c.top + 2 * kBorderGap) / (kPreviewHeight + 2 * kBorderGap);
        sprite(game, img::kLevelSelectBorder, 0, c.left - kBorderGap, c.top - kBorderGap, xs, ys);
    } else {
        sprite(game, img::kLevelSelectTextBorder, 0, itemX(game) - 44, itemY(game, pos / kColumns) - 4);
    }
    drawSubModeMarker(game);
    for (int m = 0; m < kRecordLevels; ++m)
        if (hasMedal(f.records[std::size_t(m)])) {
            const LevelCell c = levelCell(game, m);
            sprite(game, img::kYoloMedal, 0, c.right - 8, c.top - 4);
        }
}

void confirm(Game& game, const LevelSelectFields& f) {
    if (!f.act.key_menuSelect) return;
    const int pos = int(f.mpos), n = levelAt(pos);
    if (n >= 0) {
        if (!isOpen(game.g, n)) return;  // a closed secret cell: nothing, not even a sound
        menuConfirm(game, f.act);
        game.rt.gotoRoom(recordLevelRoom(n));
        return;
    }
    menuConfirm(game, f.act);
    for (const SubMode& m : kColumn4) {
        if (m.pos != pos) continue;
        if (m.soloMode)
            game.g.soloMode = *m.soloMode;
        else
            game.rt.gotoRoom(room_gameSelect);
    }
}

// The board's best of the selected level, and what racing it has come to.
std::string boardLine(Game& game, int n) {
    if (!game.online.raceLine.empty()) return game.online.raceLine;
    const std::string room = game.rt.roomName(recordLevelRoom(n));
    std::string line = boardBestLine(game, room);
    const auto best = game.online.bests.find(room);
    if (!line.empty() && best != game.online.bests.end() && best->second.id != 0) line += kRaceHint;
    return line;
}

// Race the best: the board's best run is fetched; once it is here and checked the level
// starts as a timed attempt with it as the ghost.
void race(Game& game, const LevelSelectFields& f) {
    BoardsState& o = game.online;
    if (o.raceStart && o.race) {
        o.raceStart = false;
        const int room = game.rt.roomIndex(o.race->room);
        if (room < 0) return;
        game.g.soloMode = SoloMode::solospeedrun;
        game.rt.gotoRoom(room);
        return;
    }
    const int n = levelAt(int(f.mpos));
    if (n < 0 || !isOpen(game.g, n) || !o.raceRoom.empty()) return;
    if (!game.input().pressed(kRaceKey) && !f.act.key_select_pressed) return;
    if (askRaceTheBest(game, game.rt.roomName(recordLevelRoom(n)))) menuConfirm(game, f.act);
}

// With the key overlay: the same texts in four lines between the key blocks, the middle one
// broken where it has its bar.
void drawTouchInfo(Game& game, const LevelSelectFields& f) {
    Canvas& c = game.canvas;
    c.setHAlign(HAlign::Left);
    drawMenuText(game, kTouchInfoLeft, kTouchInfoTop, "SELECTED");
    const int n = levelAt(int(f.mpos));
    if (n < 0) return;
    const LevelInfo info = levelInfo(n, f.records[std::size_t(n)], f.timeDisp[std::size_t(n)], isOpen(game.g, n));
    c.setHAlign(HAlign::Right);
    drawMenuText(game, kTouchInfoRight, kTouchInfoTop, info.label);
    c.setHAlign(HAlign::Left);
    std::string middle = info.middle;
    if (const std::size_t bar = middle.find(" | "); bar != std::string::npos) middle.replace(bar, 3, "#");
    drawMenuText(game, kTouchInfoLeft, kTouchInfoTop + kFontLineHeight, middle);
    if (isOpen(game.g, n)) drawMenuText(game, kTouchInfoLeft, kTouchInfoTop + kFontLineHeight * 2, boardLine(game, n));
    drawMenuText(game, kTouchInfoLeft, kTouchInfoTop + kFontLineHeight * 3, info.right);
}

void drawInfo(Game& game, const LevelSelectFields& f) {
    if (touchKeysShown(game)) return drawTouchInfo(game, f);
    game.canvas.setHAlign(HAlign::Left);
    drawMenuText(game, kInfoLeft, kSelectedY, "SELECTED");
    const int n = levelAt(int(f.mpos));
    if (n < 0) return;
    const LevelInfo info = levelInfo(n, f.records[std::size_t(n)], f.timeDisp[std::size_t(n)], isOpen(game.g, n));
    drawMenuText(game, kInfoLeft, kInfoY, info.label);
    if (isOpen(game.g, n)) {
        game.canvas.setHAlign(HAlign::Right);
        drawMenuText(game, kInfoRight, kSelectedY, boardLine(game, n));
        game.canvas.setHAlign(HAlign::Left);
    }
    game.canvas.setHAlign(HAlign::Centre);
    drawMenuText(game, kScreenWidth / 2.0, kInfoY, info.middle);
    game.canvas.setHAlign(HAlign::Right);
    drawMenuText(game, kInfoRight, kInfoY, info.right);
    game.canvas.setHAlign(HAlign::Left);
}

void levelSelectDrawOverlay(Game& game, Entity& self) {
    auto& f = self.fieldsOf<LevelSelectFields>();
    input_menus(game, f.act);
    runStart(game);
    drawGrid(game);
    move(game, f);
    drawSelection(game, f);
    confirm(game, f);
    race(game, f);
    drawInfo(game, f);
    if (menuBack(game, f.act)) game.rt.gotoRoom(room_gameSelect);
}

}  // namespace

LevelCell levelCell(Game& game, int level) {
    const GridLayout& l = grid(game);
    const double left = l.x + l.pitchX * (level % 4), top = l.y + l.pitchY * (level / 4);
    return {left, top, left + kPreviewWidth * l.scale, top + kPreviewHeight * l.scale};
}

LevelInfo levelInfo(int level, const LevelRecord& r, const std::string& timeDisp, bool open) {
    if (!open || level < 0 || level >= kRecordLevels) return {};
    const char* label = levelFacts(level).label;
    if (r.runTime == kNoRecord) return {label, "No speedrun Recorded", ""};
    return {label, "Best Time: " + timeDisp + " | Frames: " + whole(r.runTime),
            "Best Run: " + whole(r.runDeaths) + " Deaths"};
}

void registerLevelSelect(Game& game) {
    KindInfo k;
    k.name = "levelSelect";
    k.create = levelSelectCreate;
    k.drawOverlay = levelSelectDrawOverlay;
    game.kinds.add(k);
}

}  // namespace orb
