// The achievements screen: the fourteen achievements one under the other with their state,
// as runs.runs holds them when the screen opens, and a BACK line.
#include "game/screens/achievements_screen.hpp"

#include "game/achievements/achievements.hpp"
#include "game/core/game.hpp"
#include "game/core/settings.hpp"
#include "game/core/rooms.hpp"
#include "game/core/palettes.hpp"
#include "game/input/touch_keys.hpp"
#include "base/font_6px.hpp"
#include "game/menus/menu_list.hpp"

namespace orb {

namespace {

constexpr double kTopY = 5, kPitch = 13;     // px: first text line, line to line
constexpr double kTitleX = 12, kStateX = 372;  // left edge of the titles, right edge of the states
constexpr int kRows = int(kAchievements.size());
// With the key overlay: a closer list, and the rows under the top of the key blocks in the
// column between them.
constexpr double kTouchTopY = 3, kTouchPitch = 12;
constexpr double kTouchTitleX = art::kTouchColumnLeft + 4, kTouchStateX = art::kTouchColumnRight - 2;
// A locked achievement reads faint; an unlocked one bright, with a gold mark before it.
constexpr double kLockedAlpha = 0.55;
constexpr unsigned kUnlockedMark = 0xFFD25A;
constexpr double kMarkSize = 4, kMarkGap = 7, kMarkDrop = 1;  // px

struct Layout {
    double topY, pitch;
    bool touch;
    double lineY(int i) const { return topY + pitch * i; }
    // Its line, outline included, reaches down to the key blocks.
    bool between(int i) const { return touch && lineY(i) + kFontLineHeight + 1 > art::kTouchBlocksTop; }
    double titleX(int i) const { return between(i) ? kTouchTitleX : kTitleX; }
    double stateX(int i) const { return between(i) ? kTouchStateX : kStateX; }
};

Layout layoutOf(Game& game) {
    const bool touch = touchOverlayShown(game);
    return touch ? Layout{kTouchTopY, kTouchPitch, true} : Layout{kTopY, kPitch, false};
}

const char* stateText(double flag) {
    if (flag == 0) return "LOCKED";
    if (flag == 1) return "UNLOCKED";
    return "";  // a hand-edited value that is neither
}

void achievementsDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<MenuFields>();
    input_menus(game, f.act);
    const Layout l = layoutOf(game);
    // The even rows get their bar twice, so the list reads in alternating shades.
    for (int i = 0; i < kRows; i += 2) drawMenuStrip(game, l.lineY(i));
    for (int i = 0; i < kRows; ++i) drawMenuStrip(game, l.lineY(i));
    Canvas& c = game.canvas;
    for (int i = 0; i < kRows; ++i) {
        const double flag = achievementFlag(game.g, kAchievements[std::size_t(i)].id);
        if (flag == 1)
            c.fillRect(l.titleX(i) - kMarkGap, l.lineY(i) + kMarkDrop, l.titleX(i) - kMarkGap + kMarkSize - 1,
                       l.lineY(i) + kMarkDrop + kMarkSize - 1, hexColor(kUnlockedMark), 1);
        c.setAlpha(flag == 1 ? 1 : kLockedAlpha);
        c.setHAlign(HAlign::Left);
        drawMenuText(game, l.titleX(i), l.lineY(i), kAchievements[std::size_t(i)].screenText);
        c.setHAlign(HAlign::Right);
        drawMenuText(game, l.stateX(i), l.lineY(i), stateText(flag));
    }
    c.setAlpha(1);
    c.setHAlign(HAlign::Centre);
    drawMenuLine(game, kScreenWidth / 2.0, l.lineY(kRows), "BACK", HAlign::Centre);
    drawMenuArrow(game, kScreenWidth / 2.0, l.lineY(kRows), "BACK", HAlign::Centre);
    c.setHAlign(HAlign::Left);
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
