#include "game/screens/results_screen.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>
#include <utility>

#include "base/math.hpp"
#include "game/achievements/leaderboard_pages.hpp"
#include "game/achievements/leaderboards.hpp"
#include "game/achievements/unlock.hpp"
#include "game/core/game.hpp"
#include "game/core/game_modes.hpp"
#include "game/core/run_start.hpp"
#include "game/core/rooms.hpp"
#include "game/modes/time_text.hpp"

namespace orb {

namespace {

constexpr double kTitleY = 22;
constexpr double kFirstRowY = 46, kRowPitch = 12;   // px
constexpr double kLabelX = 112, kValueRight = 272;  // px: label column left edge, value column right edge
constexpr MenuLayout kMenuLayout{kLabelX, 124, 12, HAlign::Left};
constexpr MenuLayout kTouchMenuLayout{art::kTouchColumnLeft + 20, 124, 12, HAlign::Left};
constexpr double kPercent = 100;

constexpr std::string_view kEntryRetry = "RETRY", kEntryBack = "BACK", kEntryLeaderboards = "Leaderboards";
constexpr std::string_view kAllEntries[] = {kEntryRetry, kEntryBack, kEntryLeaderboards};
enum Entry { kRetryEntry, kBackEntry, kLeaderboardsEntry };
// Under the menu: a modified game's results are shown but kept nowhere.
constexpr double kNotKeptY = 176;  // px
constexpr std::string_view kNotKeptLine = "MODIFIED LEVELS: NOTHING IS SAVED";
constexpr std::string_view kAssistedLine = "ASSISTED: NOTHING IS SAVED";
constexpr double kBoardLineWidth = 340;  // px: a board's reason wraps under the menu

// What a row place of a screen shows.
enum class Figure { none, level, mode, completion, time, frames, deaths, yoloDeaths, slowMotion };
// What arriving on the screen does besides putting the cursor on RETRY.
enum class Arrival { nothing, levelLabel, beatGame, beatGameAndUpload };
enum class Retry { level1, sameLevel };
enum class Board { none, level, speedrun };  // the Leaderboards entry, on the Steam build only

// One result screen: a new one is one row here (and its room's screen kind in the room table).
struct ResultScreen {
    const char* kind;
    std::string_view title;
    std::array<Figure, 5> figures;
    Arrival arrival;
    Retry retry;
    RoomId back;
    Board board;
};

using F = Figure;
constexpr auto kScreens = std::to_array<ResultScreen>({
    {"soloRunResults", "SINGLE MISSION RESULTS", {F::level, F::time, F::frames, F::deaths, F::none},
     Arrival::levelLabel, Retry::sameLevel, room_levelSelect, Board::level},
    {"practiceRunResults", "TEST MISSION RESULTS", {F::level, F::time, F::frames, F::deaths, F::slowMotion},
     Arrival::levelLabel, Retry::sameLevel, room_levelSelect, Board::none},
    {"yoloRunResults", "YOLO MISSION RESULTS", {F::level, F::time, F::frames, F::yoloDeaths, F::slowMotion},
     Arrival::levelLabel, Retry::sameLevel, room_levelSelect, Board::none},
    {"speedrunResults", "SPEEDRUN MISSION RESULTS", {F::none, F::time, F::frames, F::deaths, F::none},
     Arrival::beatGameAndUpload, Retry::level1, room_mainMenu, Board::speedrun},
    {"campaignRunEnd", "MISSION COMPLETE", {F::mode, F::time, F::frames, F::deaths, F::slowMotion},
     Arrival::beatGame, Retry::level1, room_mainMenu, Board::none},
    {"gameOverResults", "MISSION FAILURE", {F::completion, F::mode, F::time, F::frames, F::slowMotion},
     Arrival::nothing, Retry::level1, room_mainMenu, Board::none},
});

std::string slowMotionTime(Game& game) { return "~" + framesToTimeDisp(2 * game.g.slowTimer); }

// The label (exactly as the screens show it) and the value of a row place; an empty label
// leaves the place empty.
std::pair<std::string_view, std::string> figureRow(Game& game, const ResultFields& f, Figure fig) {
    const GameGlobals& g = game.g;
    switch (fig) {
        case F::none: return {};
        case F::level: return {"LEVEL:   ", f.levelString};
        case F::mode: return {"MODE:   ", std::string(modeTitle(g.gameMode))};
        case F::completion: return {"COMPLETION:   ", completionText(g.lastLevelPlayed)};
        case F::time: return {"TIME:   ", g.timeDisp};
        case F::frames: return {"FRAMES: ", wholeNumber(g.timeCounter)};
        case F::deaths: return {"DEATHS: ", wholeNumber(g.deaths)};
        case F::yoloDeaths: return {"DEATHS: ", "YOLO"};
        case F::slowMotion: return {"SLOW MOTION TIME: ", slowMotionTime(game)};
    }
    return {};
}

void drawRows(Game& game, const ResultFields& f, const ResultScreen& screen) {
    Canvas& c = game.canvas;
    for (std::size_t i = 0; i < screen.figures.size(); ++i) {
        const auto [label, value] = figureRow(game, f, screen.figures[i]);
        if (label.empty()) continue;
        const double y = kFirstRowY + kRowPitch * double(i);
        drawMenuStrip(game, y);
        c.setHAlign(HAlign::Left);
        drawMenuText(game, kLabelX, y, label);
        c.setHAlign(HAlign::Right);
        drawMenuText(game, kValueRight, y, value);
    }
    c.setHAlign(HAlign::Left);
}

std::span<const std::string_view> entriesOf(Game& game, const ResultScreen& screen) {
    const bool offered = screen.board != Board::none && game.g.platform == kSteamBuild;
    return std::span(kAllEntries).first(offered ? 3 : 2);
}

void retryFrom(Game& game, int room) {
    runStart(game);
    game.rt.gotoRoom(room);
}

// RETRY of the single-level screens: a fresh run of the level just won (lastLevelPlayed);
// an index that names no level leads to the level select instead.
void retrySameLevel(Game& game) {
    const double r = game.g.lastLevelPlayed;
    const bool aLevel = r >= 0 && r < double(game.rooms.size()) && r == std::floor(r) && isLevelRoom(game, int(r));
    if (aLevel)
        retryFrom(game, int(r));
    else
        game.rt.gotoRoom(room_levelSelect);
}

void choose(Game& game, const ResultScreen& screen, int entry) {
    switch (entry) {
        case kRetryEntry:
            if (screen.retry == Retry::level1)
                retryFrom(game, level1);
            else
                retrySameLevel(game);
            break;
        case kBackEntry: game.rt.gotoRoom(screen.back); break;
        case kLeaderboardsEntry:
            if (screen.board == Board::level) leaderboardOpen(game);
            if (screen.board == Board::speedrun) openLeaderboardPage(game, speedrunLeaderboardPage());
            break;
        default: break;
    }
}

template <std::size_t I>
void resultCreate(Game& game, Entity& e) {
    constexpr const ResultScreen& screen = kScreens[I];
    auto& f = e.fieldsOf<ResultFields>();
    f.mpos = 0;
    if (screen.arrival == Arrival::levelLabel) f.levelString = levelLabel(game.g.lastLevelName);
    // Arriving at the end of a full run beats the game; a speedrun's time goes to its board once.
    if (screen.arrival == Arrival::beatGame || screen.arrival == Arrival::beatGameAndUpload)
        unlockAchievement(game, ach::beatGame);
    if (screen.arrival == Arrival::beatGameAndUpload) uploadSpeedrunTime(game);
}

template <std::size_t I>
void resultDrawOverlay(Game& game, Entity& e) {
    constexpr const ResultScreen& screen = kScreens[I];
    auto& f = e.fieldsOf<ResultFields>();
    input_menus(game, f.act);
    Canvas& c = game.canvas;
    c.setAlpha(1);
    c.setVAlign(VAlign::Top);
    drawMenuLine(game, kScreenWidth / 2.0, kTitleY, screen.title, HAlign::Centre);
    drawRows(game, f, screen);
    const bool touch = touchKeysShown(game);
    const std::string_view notKept = !game.ownLayouts ? kNotKeptLine : kAssistedLine;
    if (!keepsResults(game) && touch)
        drawMenuLine(game, art::kTouchColumnCentre, kNotKeptY - kRowPitch / 2,
                     wrapText(notKept, art::kTouchColumnWidth), HAlign::Centre);
    else if (!keepsResults(game))
        drawMenuLine(game, kScreenWidth / 2.0, kNotKeptY, notKept, HAlign::Centre);
    // What the online board made of the run (a decoration: nothing of play reads it).
    const std::string& board = game.online.resultLine;
    if (screen.board != Board::none && !board.empty() && touch)
        drawMenuLine(game, art::kTouchColumnCentre, kNotKeptY - kRowPitch / 2, wrapText(board, art::kTouchColumnWidth),
                     HAlign::Centre);
    else if (screen.board != Board::none && !board.empty())
        drawMenuLine(game, kScreenWidth / 2.0, kNotKeptY, wrapText(board, kBoardLineWidth), HAlign::Centre);
    runMenuList(game, f, {entriesOf(game, screen), touch ? kTouchMenuLayout : kMenuLayout});
    // The back action has no effect here: only an entry leaves the screen.
    if (menuConfirm(game, f.act)) choose(game, screen, int(f.mpos));
}

template <std::size_t... I>
void registerAll(Game& game, std::index_sequence<I...>) {
    auto add = [&game](const char* name, Handler create, Handler drawOverlay) {
        KindInfo k;
        k.name = name;
        k.create = create;
        k.drawOverlay = drawOverlay;
        game.kinds.add(k);
    };
    (add(kScreens[I].kind, resultCreate<I>, resultDrawOverlay<I>), ...);
}

}  // namespace

void registerResultScreens(Game& game) { registerAll(game, std::make_index_sequence<kScreens.size()>()); }

std::string wholeNumber(double v) { return std::to_string(clampToInt<long long>(std::round(v))); }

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
    const double share = std::floor((lastLevelPlayed - 1) / double(kMainLevels) * kPercent);
    return wholeNumber(std::clamp(share, 0.0, kPercent)) + "%";
}

}  // namespace orb
