// The pointer select: the six looks of the pickup pointer in one row, "BACK" under them.
// The choice is stored at once and shows from the next level entered.
#include "game/screens/pointer_select.hpp"

#include <array>

#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/core/settings.hpp"
#include "game/core/rooms.hpp"
#include "game/menus/menu_list.hpp"

namespace orb {

namespace {

// The list pictures, slot by slot; the blank look shows a dotted outline so its slot is not empty.
constexpr auto kPictures = std::to_array<const char*>({"spr_pointer_default", "spr_pointer_blue", "spr_pointer_red",
                                                       "spr_pointer_simpleWhite", "spr_pointer_lines",
                                                       "spr_pointer_blank_display"});
constexpr int kLooks = int(kPictures.size());
constexpr int kBackSlot = kLooks, kLastLook = kLooks - 1;  // BACK is the slot after the looks
constexpr double kFirstPointer = 97;  // pointerSprite of slot 0; slot k holds 97 + k

// Layout, screen px: the row of pictures, centred, and BACK under it.
constexpr double kTitleY = 40;
constexpr double kRowY = 96, kSlotPitch = 48, kFirstSlotX = 192 - 2.5 * kSlotPitch;
constexpr double kFrameHalf = 12;      // the 24 px frames and marks
constexpr double kPictureScale = 2;    // the list shows the looks twice their size in levels
constexpr double kPictureDrop = 28;    // the pointer art stands at the top of its frame
constexpr double kBackY = 140;         // BACK's text line
constexpr double kBackFrameW = 48, kBackFrameH = 16, kBackFrameTop = 5;  // px above the text line

double slotX(int k) { return kFirstSlotX + kSlotPitch * k; }

void drawImage(Game& game, const char* name, double x, double y, double scale = 1) {
    if (const Image* img = game.image(name)) game.canvas.drawSprite(*img, 0, {x, y, scale, scale, 0, 0xFFFFFF, 1});
}

void move(Game& game, MenuFields& f) {
    const InputActions& a = f.act;
    gridMove(game, a.key_left_pressed, true, f.mpos, -1);
    gridMove(game, a.key_right_pressed, f.mpos != kLastLook, f.mpos, 1);
    if (a.key_up_pressed && f.mpos == kBackSlot) {
        playSound(game, snd::menuMove);
        f.mpos = kLastLook;
    }
    if (a.key_down_pressed) {
        playSound(game, snd::menuMove);
        f.mpos = kBackSlot;
    }
    clampCursor(f.mpos, kBackSlot);
}

void pointerSelectDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<MenuFields>();
    input_menus(game, f.act);
    move(game, f);
    const int current = int(game.g.pointerSprite - kFirstPointer);
    if (current >= 0 && current < kLooks && game.g.pointerSprite == kFirstPointer + current)
        drawImage(game, img::kCurrentPointerFrame, slotX(current) - kFrameHalf, kRowY - kFrameHalf);
    game.canvas.setHAlign(HAlign::Centre);
    drawMenuText(game, 192, kTitleY, "POINTER SELECT");
    drawMenuLine(game, 192, kBackY, "BACK", HAlign::Centre);
    const int m = int(f.mpos);
    if (m == kBackSlot)
        drawImage(game, img::kBackFrame, 192 - kBackFrameW / 2, kBackY - kBackFrameTop);
    else
        drawImage(game, img::kPointerFrame, slotX(m) - kFrameHalf, kRowY - kFrameHalf);
    for (int k = 0; k < kLooks; ++k) drawImage(game, kPictures[k], slotX(k), kRowY + kPictureDrop, kPictureScale);
    game.canvas.setHAlign(HAlign::Left);

    if (menuBack(game, f.act)) game.rt.gotoRoom(room_options);
    if (!menuConfirm(game, f.act)) return;
    if (m == kBackSlot)
        game.rt.gotoRoom(room_options);
    else
        game.g.pointerSprite = kFirstPointer + m;
    writeOption(game, Option::pointerSprite, game.g.pointerSprite);
}

}  // namespace

std::vector<const char*> pointerLookImages() { return {kPictures.begin(), kPictures.end()}; }

void registerPointerSelect(Game& game) {
    KindInfo k;
    k.name = "pointerSelect";
    k.create = [](Game&, Entity& e) { e.fieldsOf<MenuFields>().mpos = 0; };
    k.drawOverlay = pointerSelectDrawOverlay;
    game.kinds.add(k);
}

}  // namespace orb
