/*
 * Draws the text lines, strips and arrow of the menu screens and moves their cursor. The cursor is
 * a double owned by the calling screen; the functions here change it by reference and keep no
 * state of their own. runMenuList joins the parts for a plain list, while other screens can call
 * the same parts singly. The caller must have filled the frame's actions before the cursor,
 * confirm and back functions read them.
 */
#include "game/menus/menu_list.hpp"

#include <algorithm>
#include <string>

#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/input/touch_keys.hpp"
#include "game/menus/outlined_drawing.hpp"

namespace orb {

namespace {
constexpr unsigned kOutline = 0x000000, kFill = 0xFFFFFF;
constexpr double kStripDrop = 3;  // px from a text line's top to the middle of its strip
constexpr double kArrowGap = 6;   // px from the arrow's centre to the text's left edge

// The arrow needs the left edge whatever the alignment: a 40 px text at x = 160 starts at 160, 140
// or 120 for left, centre or right.
double textLeft(double x, std::string_view text, HAlign align) {
    const double w = Canvas::textWidth(text);
    switch (align) {
        case HAlign::Left: return x;
        case HAlign::Centre: return x - w / 2;
        case HAlign::Right: return x - w;
    }
    return x;
}
}  // namespace

void drawMenuText(Game& game, double x, double y, std::string_view text) {
    drawTextOutlined(game, x, y, kOutline, kFill, text);
}

void drawMenuStrip(Game& game, double y, double width) {
    // The sprite is scaled, not cropped: the full screen width gives a horizontal scale of 1, half
    // of it 0.5.
    if (const Image* strip = game.image(img::kMenuTextStrip))
        game.canvas.drawSprite(*strip, 0, {kScreenWidth / 2.0, y + kStripDrop, width / kScreenWidth, 1, 0, 0xFFFFFF, 1});
}

void drawMenuLine(Game& game, double x, double y, std::string_view text, HAlign align, double stripWidth) {
    drawMenuStrip(game, y, stripWidth);
    // The alignment belongs to the shared canvas, so it is put back for whatever the caller draws
    // next.
    const HAlign before = game.canvas.halign();
    game.canvas.setHAlign(align);
    drawMenuText(game, x, y, text);
    game.canvas.setHAlign(before);
}

void drawMenuArrow(Game& game, double x, double y, std::string_view text, HAlign align) {
    if (const Image* arrow = game.image(img::kMenuArrow))
        game.canvas.drawSprite(*arrow, 0, {textLeft(x, text, align) - kArrowGap, y + kStripDrop, 1, 1, 0, 0xFFFFFF, 1});
}

void drawMenuRow(Game& game, double labelX, double valueX, double y, std::string_view label,
                 std::string_view value) {
    drawMenuStrip(game, y);
    const HAlign before = game.canvas.halign();
    game.canvas.setHAlign(HAlign::Left);
    drawMenuText(game, labelX, y, label);
    if (!value.empty()) drawMenuText(game, valueX, y, value);
    game.canvas.setHAlign(before);
}

bool touchKeysShown(Game& game) { return touchOverlayShown(game); }

// Fills each line greedily. With room for seven equal characters, "AA BBB CC" becomes "AA BBB#CC".
// Runs of separators give empty words, which are dropped.
std::string wrapText(std::string_view text, double width) {
    std::string out, line;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of(" #");
        const std::string_view word = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (word.empty()) continue;
        const std::string wider = line.empty() ? std::string(word) : line + " " + std::string(word);
        // The test for an empty line keeps an overlong first word from putting out a blank line
        // before it.
        if (!line.empty() && Canvas::textWidth(wider) > width) {
            out += (out.empty() ? "" : "#") + line;
            line = std::string(word);
        } else {
            line = wider;
        }
    }
    if (!line.empty()) out += (out.empty() ? "" : "#") + line;
    return out;
}

void drawMenuItems(Game& game, const MenuList& list) {
    for (int i = 0; i <= list.lastIndex(); ++i)
        drawMenuLine(game, list.layout.x, list.layout.lineY(i), list.items[std::size_t(i)], list.layout.align,
                     list.layout.stripWidth);
}

// An empty list has last = -1; raising it to 0 keeps the bounds in order, which std::clamp
// requires.
void clampCursor(double& mpos, int last) { mpos = std::clamp(mpos, 0.0, double(std::max(0, last))); }

bool gridMove(Game& game, bool pressed, bool allowed, double& mpos, double delta) {
    if (!pressed || !allowed) return false;
    mpos += delta;
    playSound(game, snd::menuMove);
    return true;
}

// Both keys in one frame cancel out but sound twice. The single clamp follows both moves, so down
// on the last item returns to it.
void moveCursor(Game& game, const InputActions& act, double& mpos, int last) {
    gridMove(game, act.key_down_pressed, true, mpos, 1);
    gridMove(game, act.key_up_pressed, true, mpos, -1);
    clampCursor(mpos, last);
}

void runMenuList(Game& game, MenuFields& f, const MenuList& list) {
    // Without this return the arrow would index an item that does not exist.
    if (list.items.empty()) return;
    drawMenuItems(game, list);
    moveCursor(game, f.act, f.mpos, list.lastIndex());
    // moveCursor has just clamped mpos to 0 .. lastIndex, so the index is valid and the arrow
    // shows this frame's move.
    const int i = int(f.mpos);
    drawMenuArrow(game, list.layout.x, list.layout.lineY(i), list.items[std::size_t(i)], list.layout.align);
}

// The flag is not cleared here, so a second call in the same frame returns true and sounds again.
bool menuConfirm(Game& game, const InputActions& act) {
    if (!act.key_menuSelect) return false;
    playSound(game, snd::menuConfirm);
    return true;
}

bool menuBack(Game& game, const InputActions& act) {
    if (!act.key_menuBack) return false;
    playSound(game, snd::menuConfirm);
    return true;
}

}  // namespace orb
