#pragma once
// The common menu of the front-end screens: a vertical list of text items at an even pitch,
// each over a strip `spr_ui_singleLineText` and drawn outlined (black outline, white fill),
// the arrow `spr_menuArrow` left of the selected item, cursor moves with sound 28 (also when
// the clamp undoes the move), confirm and back with sound 27. No list wraps around.
//
// A screen is one entity in its own room whose fields derive from MenuFields. It does all its
// work in its draw-overlay handler, in this order:
//
//     auto& f = self.fieldsOf<MyScreenFields>();
//     input_menus(game, f.act);                       // the menu actions of this frame
//     ...fixed art...
//     constexpr std::string_view kItems[] = {"PLAY", "BACK"};
//     const MenuList list{kItems, {kX, kY, kPitch, HAlign::Left}};
//     runMenuList(game, f, list);                     // strips, texts, move, clamp, arrow
//     if (menuConfirm(game, f.act)) ...act on int(f.mpos)...
//     if (menuBack(game, f.act)) game.rt.gotoRoom(parent);
//
// Movement comes before confirm, so a confirm in the frame of a move acts on the new item.
// Grid screens draw their own cells and move with gridMove, one call per direction in the
// order their rules give; row/value screens (a label and a value per line) draw with
// drawMenuRow and place the arrow with drawMenuArrow.
#include <span>
#include <string>
#include <string_view>

#include "art/touch_layout.hpp"
#include "base/screen.hpp"
#include "engine/canvas.hpp"
#include "engine/entity.hpp"
#include "game/input/input.hpp"

namespace orb {

struct Game;

// The fields every menu screen has: this frame's menu actions and the cursor.
struct MenuFields : FieldsBase {
    InputActions act;
    double mpos = 0;  // index of the selected item, 0 on entry
    void visit(FieldVisitor& v) override {
        v.real("mpos", mpos);
        act.visit(v);
    }
};

// Where a vertical list stands: item i's text is at (x, y + i * pitch), aligned by `align`.
struct MenuLayout {
    double x = 0, y = 0;
    double pitch = 14;  // px between item lines
    HAlign align = HAlign::Left;
    double stripWidth = kScreenWidth;  // the strips' width, centred on the screen
    double lineY(int i) const { return y + pitch * i; }
};

struct MenuList {
    std::span<const std::string_view> items;
    MenuLayout layout;
    int lastIndex() const { return int(items.size()) - 1; }
};

// Outlined menu text, black outline and white fill, at the canvas's present alignment.
void drawMenuText(Game& game, double x, double y, std::string_view text);
// The strip across the screen (or `width` of it, centred) on the text line whose top is y.
void drawMenuStrip(Game& game, double y, double width = kScreenWidth);
// A strip and the item's text over it.
void drawMenuLine(Game& game, double x, double y, std::string_view text, HAlign align = HAlign::Left,
                  double stripWidth = kScreenWidth);
// The selection arrow just left of a text drawn at (x, y) with the given alignment.
void drawMenuArrow(Game& game, double x, double y, std::string_view text, HAlign align = HAlign::Left);
// One line of a row/value screen: strip, label at labelX and value at valueX, both left-aligned.
void drawMenuRow(Game& game, double labelX, double valueX, double y, std::string_view label,
                 std::string_view value);

// The text broken into lines ("#") at spaces so that no line is wider than `width` px; a
// "#" already in it is a space here. A word wider than `width` stands on a line of its own.
std::string wrapText(std::string_view text, double width);

// Whether the touch key overlay is drawn over the screen (game/input/touch_keys.hpp): screens
// then keep their text clear of the keys, inside art::kTouchColumn* under the key blocks' top.
bool touchKeysShown(Game& game);

// Every item of the list with its strip, in index order.
void drawMenuItems(Game& game, const MenuList& list);
// "down" adds 1, "up" subtracts 1, each with sound 28; then mpos is held within 0 .. last.
void moveCursor(Game& game, const InputActions& act, double& mpos, int last);
// A grid move: when `pressed` and `allowed`, add `delta` to mpos with sound 28. Returns
// whether the move was taken. Clamp afterwards with clampCursor.
bool gridMove(Game& game, bool pressed, bool allowed, double& mpos, double delta);
void clampCursor(double& mpos, int last);
// Draws the items, moves and clamps the cursor, draws the arrow beside the selected item.
void runMenuList(Game& game, MenuFields& f, const MenuList& list);
// True (after sound 27) when the player confirmed / went back this frame.
bool menuConfirm(Game& game, const InputActions& act);
bool menuBack(Game& game, const InputActions& act);

}  // namespace orb
