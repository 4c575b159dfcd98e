// Game select: where a new game begins. Entering it clears the run counters, so every run
// started here (or from the level select behind it) starts fresh.
#include "game/screens/game_select.hpp"

#include <array>
#include <optional>
#include <string_view>

#include "game/core/game.hpp"
#include "game/core/run_start.hpp"
#include "game/core/rooms.hpp"
#include "game/input/touch_keys.hpp"
#include "game/menus/menu_list.hpp"

namespace orb {

namespace {

struct Item {
    std::string_view label;
    std::string_view explainer;  // "#" breaks it into its two lines
    std::optional<GameMode> mode;  // the full-run mode it starts
    int room;
};

constexpr auto kItems = std::to_array<Item>({
    {"UNLIMITED", "Play through all the levels with unlimited#lives and the ability to slow down time.", GameMode::unlimited,
     level1},
    {"ARCADE", "Play through all the levels with 100 lives#and the ability to slow down time.", GameMode::arcade, level1},
    {"CHALLENGE", "Play through all the levels with 25 lives.", GameMode::challenge, level1},
    {"SPEEDRUN", "Play through all the levels and#compete for the fastest time.", GameMode::speedrun, level1},
    {"LEVEL SELECT", "Play an individual level.", std::nullopt, room_levelSelect},
    {"BACK", "Return to the previous menu", std::nullopt, room_mainMenu},
});
// The list's texts, from the rows.
constexpr auto kLabels = [] {
    std::array<std::string_view, kItems.size()> labels{};
    for (std::size_t i = 0; i < kItems.size(); ++i) labels[i] = kItems[i].label;
    return labels;
}();
constexpr MenuLayout kLayout{150, 36, 14, HAlign::Left};
constexpr double kExplainerY = 136;  // px, the top of the explainer block

void gameSelectCreate(Game& game, Entity& e) {
    e.fieldsOf<MenuFields>().mpos = 0;
    runStart(game);
}

void gameSelectDrawOverlay(Game& game, Entity& self) {
    auto& f = self.fieldsOf<MenuFields>();
    input_menus(game, f.act);
    game.canvas.setHAlign(HAlign::Left);
    const MenuList list{kLabels, kLayout};
    drawMenuItems(game, list);
    moveCursor(game, f.act, f.mpos, list.lastIndex());
    const Item& item = kItems[std::size_t(f.mpos)];
    game.canvas.setHAlign(HAlign::Centre);
    if (touchOverlayShown(game))
        drawMenuText(game, art::kTouchColumnCentre, kExplainerY, wrapText(item.explainer, art::kTouchColumnWidth));
    else
        drawMenuText(game, kScreenWidth / 2.0, kExplainerY, item.explainer);
    game.canvas.setHAlign(HAlign::Left);
    drawMenuArrow(game, kLayout.x, kLayout.lineY(int(f.mpos)), item.label);
    if (menuConfirm(game, f.act)) {
        if (item.mode) game.g.gameMode = *item.mode;
        game.rt.gotoRoom(item.room);
    }
    if (menuBack(game, f.act)) game.rt.gotoRoom(room_mainMenu);
}

}  // namespace

void registerGameSelect(Game& game) {
    KindInfo k;
    k.name = "gameSelect";
    k.create = gameSelectCreate;
    k.drawOverlay = gameSelectDrawOverlay;
    game.kinds.add(k);
}

}  // namespace orb
