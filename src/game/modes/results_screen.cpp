/*
 * Draws and runs one frame of a result screen, and supplies the texts, menu entries and retry
 * actions that the screens share. A screen's create handler sets the cursor; its overlay handler
 * then builds the five rows anew each frame and passes them to runResultScreen, which draws them
 * and returns an entry index on the frame one is confirmed. The caller acts on that index, so
 * runResultScreen itself never changes the room.
 */
#include "game/modes/results_screen.hpp"

#include <algorithm>
#include <cmath>

#include "base/math.hpp"
#include "game/core/game.hpp"
#include "game/core/run_start.hpp"
#include "game/core/rooms.hpp"
#include "game/modes/time_text.hpp"

namespace orb {

namespace {

constexpr double kTitleY = 22;
constexpr double kFirstRowY = 46, kRowPitch = 12;   // px
constexpr double kLabelX = 112, kValueRight = 272;  // px: label column left edge, value column right edge
constexpr MenuLayout kMenuLayout{kLabelX, 124, 12, HAlign::Left};
constexpr double kPercent = 100;

// The order has to match kRetryEntry, kBackEntry and kLeaderboardsEntry, since the cursor position
// is returned as the index.
constexpr std::string_view kAllEntries[] = {kEntryRetry, kEntryBack, kEntryLeaderboards};

// Under the menu: a modified game's results are shown but kept nowhere.
constexpr double kNotKeptY = 176;  // px
constexpr std::string_view kNotKeptLine = "MODIFIED LEVELS: NOTHING IS SAVED";

void drawRows(Game& game, const ResultRows& rows) {
    Canvas& c = game.canvas;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ResultRow& r = rows[i];
        // The skipped place still counts in i, so later rows keep their height: the speedrun's
        // TIME in place 1 stays at 46 + 12 = 58.
        if (r.label.empty()) continue;
        const double y = kFirstRowY + kRowPitch * double(i);
        drawMenuStrip(game, y);
        c.setHAlign(HAlign::Left);
        drawMenuText(game, kLabelX, y, r.label);
        c.setHAlign(HAlign::Right);
        drawMenuText(game, kValueRight, y, r.value);
    }
    c.setHAlign(HAlign::Left);
}

}  // namespace

std::optional<int> runResultScreen(Game& game, ResultFields& f, std::string_view title, const ResultRows& rows,
                                   std::span<const std::string_view> entries) {
    // Fills the actions that the confirm check below reads, so it has to come first.
    input_menus(game, f.act);
    Canvas& c = game.canvas;
    c.setAlpha(1);
    c.setVAlign(VAlign::Top);
    drawMenuLine(game, kScreenWidth / 2.0, kTitleY, title, HAlign::Centre);
    drawRows(game, rows);
    if (!game.ownLayouts) drawMenuLine(game, kScreenWidth / 2.0, kNotKeptY, kNotKeptLine, HAlign::Centre);
    runMenuList(game, f, {entries, kMenuLayout});
    // The back action has no effect here: only an entry leaves the screen.
    if (!menuConfirm(game, f.act)) return std::nullopt;
    return int(f.mpos);
}

std::span<const std::string_view> resultEntries(Game& game, bool leaderboards) {
    const bool offered = leaderboards && game.g.platform == kSteamBuild;
    return std::span(kAllEntries).first(offered ? 3 : 2);
}

std::string wholeNumber(double v) { return std::to_string(clampToInt<long long>(std::round(v))); }

std::string slowMotionTime(Game& game) { return "~" + framesToTimeDisp(2 * game.g.slowTimer); }

void singleLevelResultCreate(Game& game, Entity& e) {
    auto& f = e.fieldsOf<ResultFields>();
    f.mpos = 0;
    f.levelString = levelLabel(game.g.lastLevelName);
}

std::string levelLabel(const std::string& roomName) {
    for (int n = 1; n <= 11; ++n)
        if (roomName == "level" + std::to_string(n)) return "Level " + std::to_string(n);
    for (int n = 1; n <= 5; ++n)
        if (roomName == "secretLevel" + std::to_string(n)) return "Secret Level " + std::to_string(n);
    return "Null";
}

// A run that went on through the secret level (lastLevelPlayed 18) has won every main level
// too, so figures past 100 show 100%; a run that never entered level1 shows 0%.
std::string completionText(double lastLevelPlayed) {
    // With 6 as the last level played, five of eleven are won: 5 / 11 * 100 is 45.45, floored to
    // 45. A value of 0 gives a negative share, which the clamp turns into 0.
    const double share = std::floor((lastLevelPlayed - 1) / double(kMainLevels) * kPercent);
    return wholeNumber(std::clamp(share, 0.0, kPercent)) + "%";
}

void retryFrom(Game& game, int room) {
    runStart(game);
    game.rt.gotoRoom(room);
}

void retrySameLevel(Game& game) {
    const double r = game.g.lastLevelPlayed;
    // The range and whole-number tests come before the cast, because converting a NaN or an
    // out-of-range double to int is undefined; a NaN already fails r >= 0.
    const bool aLevel = r >= 0 && r < double(kRoomCount) && r == std::floor(r) && isLevelRoom(int(r));
    if (aLevel)
        retryFrom(game, int(r));
    else
        game.rt.gotoRoom(room_levelSelect);
}

void addResultScreenKind(Game& game, const char* name, Handler create, Handler drawOverlay) {
    KindInfo k;
    k.name = name;
    k.create = create;
    k.drawOverlay = drawOverlay;
    game.kinds.add(k);
}

}  // namespace orb
