// The achievements screen: the fourteen achievements one under the other with their state,
// as runs.runs holds them when the screen opens, and a BACK line.
#include "game/achievements/achievements_screen.hpp"

#include "game/achievements/achievements.hpp"
#include "game/core/game.hpp"
#include "game/core/settings.hpp"
#include "game/core/rooms.hpp"
#include "game/menus/menu_list.hpp"

namespace orb {

namespace {

constexpr double kTopY = 5, kPitch = 13;     // px: first text line, line to line
constexpr double kTitleX = 12, kStateX = 372;  // left edge of the titles, right edge of the states
constexpr int kRows = int(kAchievements.size());

double lineY(int i) { return kTopY + kPitch * i; }

const char* stateText(double flag) {
    if (flag == 0) return "LOCKED";
    if (flag == 1) return "UNLOCKED";
    return "";  // a hand-edited value that is neither
}

void achievementsDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<MenuFields>();
    input_menus(game, f.act);
    // The even rows get their bar twice, so the list reads in alternating shades.
    for (int i = 0; i < kRows; i += 2) drawMenuStrip(game, lineY(i));
    for (int i = 0; i < kRows; ++i) drawMenuStrip(game, lineY(i));
    game.canvas.setHAlign(HAlign::Left);
    for (int i = 0; i < kRows; ++i) drawMenuText(game, kTitleX, lineY(i), kAchievements[std::size_t(i)].screenText);
    game.canvas.setHAlign(HAlign::Right);
    for (int i = 0; i < kRows; ++i)
        drawMenuText(game, kStateX, lineY(i), stateText(achievementFlag(game.g, kAchievements[std::size_t(i)].id)));
    game.canvas.setHAlign(HAlign::Centre);
    drawMenuLine(game, kScreenWidth / 2.0, lineY(kRows), "BACK", HAlign::Centre);
    drawMenuArrow(game, kScreenWidth / 2.0, lineY(kRows), "BACK", HAlign::Centre);
    game.canvas.setHAlign(HAlign::Left);
    // BACK is the only line to select: up and down leave the selection on it, silently.
    f.mpos = 0;
    if (menuConfirm(game, f.act) || menuBack(game, f.act)) game.rt.gotoRoom(room_mainMenu);
}

void achievementsCreate(Game& game, Entity& e) {
    readAchievementFlags(game);
    e.fieldsOf<MenuFields>().mpos = 0;
}

}  // namespace

void registerAchievementsMenu(Game& game) {
    KindInfo k;
    k.name = "achievementsMenu";
    k.create = achievementsCreate;
    k.drawOverlay = achievementsDrawOverlay;
    game.kinds.add(k);
}

}  // namespace orb
