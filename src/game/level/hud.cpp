// The level HUD `drawScore`: the pickups left and, by mode, the lives left or the run
// time, in the top-left corner of the screen. It only draws.
#include "game/level/hud.hpp"

#include <cmath>

#include "game/core/game.hpp"
#include "game/menus/outlined_drawing.hpp"

namespace orb {

namespace {

constexpr double kLeft = 4, kTop = 4, kLinePitch = 10;  // px
constexpr unsigned kBlack = 0x000000, kWhite = 0xFFFFFF;
// The lives of the modes that have a limit: the explosion that reaches it ends the run.
constexpr double kArcadeLives = 100, kChallengeLives = 25;

std::string whole(double v) { return std::to_string(std::llround(v)); }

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
    const bool timed = g.gameMode == "speedrun" || (g.gameMode == "solo" && g.soloMode == "solospeedrun");
    if (g.gameMode == "arcade") lines.push_back("LIVES: " + whole(kArcadeLives - g.deaths));
    if (g.gameMode == "challenge") lines.push_back("LIVES: " + whole(kChallengeLives - g.deaths));
    if (timed) lines.push_back("TIME: " + g.timeDisp + " | " + whole(g.timeCounter));
    return lines;
}

void registerDrawScore(Game& game) {
    KindInfo k;
    k.name = "drawScore";
    k.drawOverlay = drawScoreOverlay;
    game.k.drawScore = game.kinds.add(k);
}

}  // namespace orb
