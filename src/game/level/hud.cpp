// The level HUD `drawScore`: the pickups left and, by mode, the lives left or the run
// time, in the top-left corner of the screen. It only draws.
#include "game/level/hud.hpp"

#include <cmath>

#include "base/math.hpp"
#include "game/core/game.hpp"
#include "game/menus/outlined_drawing.hpp"

namespace orb {

namespace {

constexpr double kLeft = 4, kTop = 4, kLinePitch = 10;  // px
constexpr const char* kAssistMark = "ASSIST";
constexpr unsigned kBlack = 0x000000, kWhite = 0xFFFFFF;

std::string whole(double v) { return std::to_string(clampToInt<long long>(std::round(v))); }

void drawScoreOverlay(Game& game, Entity&) {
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
    std::vector<std::string> lines{"REMAINING: " + whole(game.rt.count(game.k.collectible))};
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
    game.k.drawScore = game.kinds.add(k);
}

}  // namespace orb
