// Touch keys: seven screen rectangles that hold their keyboard keys down while touched,
// so every reader of the keyboard sees touches as key presses.
//
// This build is a touch build, but it also runs on desktop machines without a touch
// screen. The keys always work (a mouse press counts as a touch); the overlay and the
// touch controls picture are shown only once the platform knows of a touch screen (one
// was found at start, or a finger touched the window), so a keyboard player never sees
// keys that are not there for them.
#include "game/input/touch_keys.hpp"

#include <vector>

#include "art/touch_layout.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/core/rooms.hpp"

namespace orb {

namespace {

struct TouchKeyRow {
    int code;
    const char* litImage;
};

// By the order of art::TouchKeyIndex.
const TouchKeyRow kRows[art::kTouchKeyCount] = {
    {key::Z, "spr_mobileBoost"},  {key::letter('X'), "spr_mobileSlow"}, {key::Enter, "spr_mobilePause"},
    {key::Up, "spr_mobileUp"},     {key::Down, "spr_mobileDown"},        {key::Left, "spr_mobileLeft"},
    {key::Right, "spr_mobileRight"},
};

// The order in which held keys are lit.
constexpr art::TouchKeyIndex kLitOrder[] = {art::kTouchUp,    art::kTouchDown, art::kTouchLeft, art::kTouchRight,
                                             art::kTouchBoost, art::kTouchSlow, art::kTouchPause};

bool touchBuild(const Game& game) { return game.g.mobile == 1; }

bool keyInRoom(const Game& game, int key) { return key != art::kTouchPause || roomRow(game, game.room()).pausable; }

bool showsControlsPicture(int room) {
    return room == room_startup || room == room_showControls || room == room_showControlsMenu;
}

void drawFull(Game& game, const char* name) {
    if (const Image* img = game.image(name)) game.canvas.drawFrame(img->frame(0), 0, 0, 1);
}

}  // namespace

std::vector<const char*> touchKeyImages() {
    std::vector<const char*> names;
    for (const TouchKeyRow& r : kRows) names.push_back(r.litImage);
    return names;
}

void touchKeysRoomStart(Game& game) {
    if (!touchBuild(game)) return;
    std::vector<TouchKey> keys;
    for (int i = 0; i < art::kTouchKeyCount; ++i) {
        if (!keyInRoom(game, i)) continue;
        const art::TouchKeyArea& a = art::kTouchKeyAreas[std::size_t(i)];
        keys.push_back({double(a.x), double(a.y), double(a.width), double(a.height), kRows[i].code});
    }
    game.input().setTouchKeys(std::move(keys));
}

bool touchOverlayShown(Game& game) {
    return touchBuild(game) && game.input().touchScreen() && game.g.mobileOpacity != 0;
}

std::vector<art::TouchKeyArea> shownTouchKeys(Game& game) {
    std::vector<art::TouchKeyArea> keys;
    if (!touchOverlayShown(game)) return keys;
    for (int i = 0; i < art::kTouchKeyCount; ++i)
        if (keyInRoom(game, i)) keys.push_back(art::kTouchKeyAreas[std::size_t(i)]);
    return keys;
}

void touchOverlay(Game& game) {
    if (!touchBuild(game) || !game.input().touchScreen()) return;
    if (touchOverlayShown(game)) {
        const bool pauseKey = keyInRoom(game, art::kTouchPause);
        drawFull(game, pauseKey ? img::kTouchOverlay : img::kTouchOverlayNoPause);
        for (art::TouchKeyIndex k : kLitOrder)
            if (keyInRoom(game, k) && game.input().held(kRows[k].code)) drawFull(game, kRows[k].litImage);
    }
    if (showsControlsPicture(game.room())) drawFull(game, img::kTouchControlsScreen);
}

}  // namespace orb
