// The main menu: START GAME, LOAD GAME, ACHIEVEMENTS, OPTIONS and, except on the Switch
// build, QUIT. It has no back action.
#include "game/screens/main_menu.hpp"

#include <array>
#include <string_view>

#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/core/rooms.hpp"
#include "game/menus/menu_list.hpp"

namespace orb {

namespace {

constexpr MenuLayout kLayout{156, 122, 14, HAlign::Left};  // lower part of the screen, under the title
constexpr auto kItems = std::to_array<std::string_view>({"START GAME", "LOAD GAME", "ACHIEVEMENTS", "OPTIONS", "QUIT"});
constexpr int kQuitItem = int(kItems.size()) - 1;  // the last item, left out on the Switch build
constexpr auto kTargets = std::to_array<int>({room_gameSelect, room_loadSave, room_achievements, room_options});
static_assert(kTargets.size() == kItems.size() - 1, "every item but QUIT leads to a room");

void quit(Game& game) {
    // A demo build starts over from the loading screen instead of ending.
    if (game.g.demo == 1)
        game.rt.restartGame();
    else
        game.window().requestQuit();
}

void mainMenuDrawOverlay(Game& game, Entity& self) {
    auto& f = self.fieldsOf<MenuFields>();
    input_menus(game, f.act);
    if (const Image* bg = game.image(img::kMainMenu)) game.canvas.drawSprite(*bg, 0, {0, 0, 1, 1, 0, 0xFFFFFF, 1});
    game.canvas.setHAlign(HAlign::Left);
    const std::size_t count = game.g.platform == kSwitchBuild ? kQuitItem : kQuitItem + 1;
    runMenuList(game, f, {std::span(kItems).first(count), kLayout});
    if (!menuConfirm(game, f.act)) return;
    const int item = int(f.mpos);
    if (item == kQuitItem)
        quit(game);
    else
        game.rt.gotoRoom(kTargets[std::size_t(item)]);
}

}  // namespace

void registerMainMenu(Game& game) {
    KindInfo k;
    k.name = "mainMenu";
    k.create = [](Game&, Entity& e) { e.fieldsOf<MenuFields>().mpos = 0; };
    k.drawOverlay = mainMenuDrawOverlay;
    game.kinds.add(k);
}

}  // namespace orb
