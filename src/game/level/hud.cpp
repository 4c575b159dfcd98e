// The level HUD `drawScore`: the pickups left and, by mode, the lives left or the run
// time, in the top-left corner of the screen. It only draws.
#include "game/level/hud.hpp"

#include <cmath>
#include <iterator>

#include "base/math.hpp"
#include "game/core/game.hpp"
#include "game/menus/outlined_drawing.hpp"
#include "game/ship/ship_fields.hpp"
#include "game/level/level_kinds.hpp"
#include "game/ship/ship_kinds.hpp"

namespace orb {

namespace {

constexpr double kLeft = 4, kTop = 4, kLinePitch = 10;  // px
constexpr const char* kAssistMark = "ASSIST";
constexpr unsigned kBlack = 0x000000, kWhite = 0xFFFFFF;

std::string whole(double v) { return std::to_string(clampToInt<long long>(std::round(v))); }

// The input display: left, thrust, right and slow as four small keys in the bottom-right
// corner, lit while the ship holds them. It reads the ship's actions and never writes them.
constexpr double kKeySize = 12, kKeyGap = 2, kKeysMargin = 4;  // px
constexpr double kLitAlpha = 0.9, kUnlitAlpha = 0.45;
struct InputKey {
    const char* label;
    bool InputActions::*held;
};
constexpr InputKey kInputKeys[] = {{"<", &InputActions::key_left},
                                   {"T", &InputActions::btnThrust},
                                   {">", &InputActions::key_right},
                                   {"S", &InputActions::key_slow}};

void drawInputDisplay(Game& game) {
    if (!game.assists.inputDisplay) return;
    Entity* ship = game.rt.first(shipKinds(game).player);
    const InputActions none;
    const InputActions& a = ship ? ship->fieldsOf<ShipFields>().act : none;
    Canvas& c = game.canvas;
    c.setHAlign(HAlign::Centre);
    c.setVAlign(VAlign::Middle);
    c.setAlpha(1);
    const double count = double(std::size(kInputKeys));
    const double top = kScreenHeight - kKeysMargin - kKeySize;
    double left = kScreenWidth - kKeysMargin - count * kKeySize - (count - 1) * kKeyGap;
    for (const InputKey& k : kInputKeys) {
        const bool held = a.*k.held;
        c.fillRect(left, top, left + kKeySize, top + kKeySize, held ? kWhite : kBlack, held ? kLitAlpha : kUnlitAlpha);
        drawTextOutlined(game, left + kKeySize / 2, top + kKeySize / 2, held ? kWhite : kBlack, held ? kBlack : kWhite,
                         k.label);
        left += kKeySize + kKeyGap;
    }
    c.setHAlign(HAlign::Left);
    c.setVAlign(VAlign::Top);
}

void drawScoreOverlay(Game& game, Entity&) {
    drawInputDisplay(game);
    if (game.g.hideHud != 0) return;
    Canvas& c = game.canvas;
    c.setHAlign(HAlign::Left);
    c.setVAlign(VAlign::Top);
    c.setAlpha(1);
    double y = kTop;
    for (const std::string& line : hudLines(game)) {
        drawTextOutlined(game, kLeft, y, kBlack, kWhite, line);
        y += kLinePitch;
    }
}

}  // namespace

std::vector<std::string> hudLines(Game& game) {
    const GameGlobals& g = game.g;
    std::vector<std::string> lines{"REMAINING: " + whole(game.rt.count(levelKinds(game).collectible))};
    const ModeRules& mode = modeRules(g);
    if (mode.hudLives && !livesLifted(game)) lines.push_back("LIVES: " + whole(mode.lifeCount - g.deaths));
    if (mode.hudLives && livesLifted(game)) lines.push_back("LIVES: INFINITE");
    if (mode.hudTime) lines.push_back("TIME: " + g.timeDisp + " | " + whole(g.timeCounter));
    // The mark of an attempt that keeps nothing because an assist is on.
    if (game.assisted.any() || assistsInPlay(game)) lines.push_back(kAssistMark);
    return lines;
}

void registerDrawScore(Game& game) {
    KindInfo k;
    k.name = "drawScore";
    k.drawOverlay = drawScoreOverlay;
    game.kindSets.edit<LevelKinds>().drawScore = game.kinds.add(k);
}

}  // namespace orb
