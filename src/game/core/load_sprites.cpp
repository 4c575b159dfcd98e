// The loading screen of the first room: the loading picture for two frames; in the second
// every image of the warm-up list is drawn once off screen, then the game moves on.
#include "game/core/load_sprites.hpp"

#include "art/images.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/core/rooms.hpp"
#include "game/core/core_kinds.hpp"

namespace orb {

namespace {

constexpr double kWarmUpFrame = 2;
constexpr double kOffScreen = 500;  // px, outside the 384x216 overlay
constexpr int kRoomAfterLoading = room_showControls;

struct LoadFields : FieldsBase {
    double step = 0;
    void visit(FieldVisitor& v) override { v.real("step", step); }
};

void loadSpritesCreate(Game&, Entity& e) { e.fieldsOf<LoadFields>().step = 0; }

void loadSpritesDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<LoadFields>();
    f.step += 1;
    if (const Image* pic = game.image(img::kLoadingScreen)) game.canvas.drawSprite(*pic, 0, {0, 0, 1, 1, 0, 0xFFFFFF, 1});
    if (f.step != kWarmUpFrame) return;
    for (const std::string& name : warmUpImageNames())
        if (const Image* img = game.image(name)) game.canvas.drawSprite(*img, 0, {kOffScreen, kOffScreen, 1, 1, 0, 0xFFFFFF, 1});
    game.rt.gotoRoom(kRoomAfterLoading);
}

}  // namespace

void registerLoadSprites(Game& game) {
    KindInfo k;
    k.name = "loadSprites";
    k.create = loadSpritesCreate;
    k.drawOverlay = loadSpritesDrawOverlay;
    game.kindSets.edit<CoreKinds>().loadSprites = game.kinds.add(k);

    // Two behaviourless entities the first room creates; kept so the room holds what it should.
    KindInfo joystick;
    joystick.name = "joystickReleasedControl";
    joystick.depth = -999;
    game.kindSets.edit<CoreKinds>().joystickReleasedControl = game.kinds.add(joystick);
    KindInfo sound;
    sound.name = "soundHandler";
    sound.depth = -999;
    game.kindSets.edit<CoreKinds>().soundHandler = game.kinds.add(sound);
}

}  // namespace orb
