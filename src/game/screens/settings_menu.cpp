// The "More Settings" page: one line per page beside the options, and BACK. Each page of
// settings adds its row to the table.
#include "game/screens/settings_menu.hpp"

#include <array>
#include <string_view>

#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/menus/menu_list.hpp"

namespace orb {

namespace {

// Draws the list each frame and then acts on it: the overlay handler reads the input, runs the
// list on the cursor kept in the entity's MenuFields, and looks the confirmed row's room up in the
// same table that gave the labels. Confirm is tested before back.
constexpr double kX = kScreenWidth / 2.0, kTopY = 60, kPitch = 16, kTitleY = 24;

struct HubRow {
    std::string_view label;
    int room;
};

constexpr auto kRows = std::to_array<HubRow>({
    {"Change Controls", room_controlsSetup},
    {"Assist", room_assist},
    {"Comfort", room_comfort},
    {"Online", room_online},
    {"BACK", room_options},
});

// Derived from kRows at compile time, so label i and room i cannot drift apart when a row is added
// or moved.
constexpr auto kLabels = [] {
    std::array<std::string_view, kRows.size()> out{};
    for (std::size_t i = 0; i < kRows.size(); ++i) out[i] = kRows[i].label;
    return out;
}();

void settingsMenuDrawOverlay(Game& game, Entity& self) {
    auto& f = self.fieldsOf<MenuFields>();
    input_menus(game, f.act);
    game.canvas.setHAlign(HAlign::Centre);
    drawMenuText(game, kX, kTitleY, "More Settings");
    const MenuList list{kLabels, {kX, kTopY, kPitch, HAlign::Centre}};
    runMenuList(game, f, list);
    if (menuConfirm(game, f.act)) {
        const int room = kRows[std::size_t(f.mpos)].room;
        // Stored before the room change, with this page's own room as the value.
        if (room == room_controlsSetup) game.g.controlsSetupReturn = room_settings;
        game.rt.gotoRoom(room);
        // Ends the frame here, so confirm and back pressed together cannot request two rooms.
        return;
    }
    if (menuBack(game, f.act)) game.rt.gotoRoom(room_options);
}

}  // namespace

void registerSettingsMenu(Game& game) {
    KindInfo k;
    k.name = "settingsMenu";
    k.create = [](Game&, Entity& e) { e.fieldsOf<MenuFields>().mpos = 0; };
    k.drawOverlay = settingsMenuDrawOverlay;
    game.kinds.add(k);
}

}  // namespace orb
