#include "game/menus/button_prompt.hpp"

#include <vector>

#include "base/screen.hpp"
#include "game/core/bindings.hpp"
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/input/pad_glyphs.hpp"
#include "game/input/touch_keys.hpp"

namespace orb {

namespace {

constexpr double kRight = kScreenWidth - 6;                   // px: the line's right end
constexpr double kBottomTop = kScreenHeight - 11, kTopTop = 4;  // px: the line's top, at the foot or the head
constexpr unsigned kPromptColour = 0xFFFFFF;

// What a room's prompt offers and where: screens that draw their own button hints show none,
// the credits only Back (thrust scrolls them, nothing is chosen), and the level select, whose
// foot holds the chosen level's records, shows it in its title bar.
enum class Prompt { none, backOnly, both };
struct PromptRow {
    int room;
    Prompt prompt;
    bool atTop;
};
constexpr PromptRow kOwnPrompts[] = {
    {room_showControls, Prompt::none, false},    {room_showControlsMenu, Prompt::none, false},
    {room_controlsSetup, Prompt::none, false},   {room_credits, Prompt::backOnly, false},
    {room_levelSelect, Prompt::both, true},
};

PromptRow promptOf(Game& game) {
    const int room = game.room();
    for (const PromptRow& r : kOwnPrompts)
        if (r.room == room) return r;
    if (showsScreen(roomRow(room).kind)) return {room, Prompt::both, false};
    return {room, game.g.pause == 1 ? Prompt::both : Prompt::none, false};
}

}  // namespace

void drawButtonPrompt(Game& game) {
    const auto family = shownPadFamily(game);
    if (!family || touchOverlayShown(game)) return;
    const PromptRow row = promptOf(game);
    if (row.prompt == Prompt::none) return;
    std::vector<HintPart> parts;
    if (row.prompt == Prompt::both) parts = {{"", padButtonOf(game, Action::confirm)}, {" Select   "}};
    parts.push_back({"", padButtonOf(game, Action::back)});
    parts.push_back({" Back"});
    drawHint(game, kRight, row.atTop ? kTopTop : kBottomTop, HAlign::Right, kPromptColour, *family, parts, true);
}

}  // namespace orb
