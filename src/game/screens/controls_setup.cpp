// The controls page: a table of the actions, each with two keys and a pad button. The player
// picks a cell and presses what it should be; a key another action had moves here with a line
// saying so, a binding that would leave an action with nothing to press is refused with a line
// saying why, and "Reset to Defaults" brings back the long-standing layout. Escape backs out of
// a binding and of the page. Every change is stored in keyConfig.cfg at once.
#include "game/screens/controls_setup.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "art/touch_layout.hpp"
#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/palettes.hpp"
#include "game/core/rooms.hpp"
#include "game/core/bindings.hpp"
#include "game/input/key_config.hpp"
#include "game/input/pad_glyphs.hpp"
#include "game/menus/menu_list.hpp"

namespace orb {

namespace {

constexpr int kPadColumn = 2, kColumns = 3;
constexpr unsigned kHintColour = 0xA8E8FF;

// Where the page stands: across the screen, or between the touch keys when they are shown.
struct Layout {
    double titleX, titleY, headY, topY, pitch, labelX;
    std::array<double, kColumns> columnX;  // key 1, key 2, pad button
    double centreX, textWidth, lineY, hintY;
    double rowY(int i) const { return topY + pitch * i; }
};
constexpr Layout kWide = {34, 6, 20, 32, 13, 34, {150, 214, 278}, kScreenWidth / 2.0, kScreenWidth - 16, 180, 200};
constexpr Layout kBetweenKeys = {art::kTouchColumnRight - 60, 6, 46, 58, 10, art::kTouchColumnLeft + 2,
                                 {art::kTouchColumnLeft + 66, art::kTouchColumnLeft + 104, art::kTouchColumnLeft + 142},
                                 art::kTouchColumnCentre, art::kTouchColumnWidth - 4, 172, 196};

const Layout& layoutOf(Game& game) { return touchKeysShown(game) ? kBetweenKeys : kWide; }
constexpr int kResetRow = kActionCount, kBackRow = kActionCount + 1, kLastRow = kBackRow;
constexpr int kReadPads = 2;  // as the action mapping: pads 0 and 1

struct ControlsSetupFields : MenuFields {
    double column = 0;
    double waiting = 0;  // 1 while the chosen cell waits for its key or button
    std::string line;    // what the last binding did
    void visit(FieldVisitor& v) override {
        MenuFields::visit(v);
        v.real("column", column);
        v.real("waiting", waiting);
        v.text("line", line);
    }
};

bool swapsFaces(const Game& game) { return game.g.platform == kSwitchBuild; }

std::string cellText(Game& game, Action a, int column) {
    const ActionBinding& b = game.g.bindings.of(a);
    if (column == kPadColumn) return padButtonLabel(game, b.pad);
    return keyDisplayName(b.keys[std::size_t(column)]);
}

// A pad cell shows the button's glyph while a pad is in use, its name otherwise.
void drawCell(Game& game, const Layout& l, Action a, int row, int column, bool asking) {
    const double x = l.columnX[std::size_t(column)], y = l.rowY(row);
    const int pad = game.g.bindings.of(a).pad;
    if (const auto family = shownPadFamily(game); family && column == kPadColumn && !asking && pad != kNoPadButton) {
        drawPadGlyph(game, x, y, *family, pad);
        return;
    }
    drawMenuText(game, x, y, asking ? "..." : cellText(game, a, column));
}

void drawTable(Game& game, const ControlsSetupFields& f) {
    const Layout& l = layoutOf(game);
    const int row = int(f.mpos), column = int(f.column);
    game.canvas.setHAlign(HAlign::Left);
    drawMenuText(game, l.titleX, l.titleY, "Controls");
    const char* heads[] = {"Key", "Key", "Pad"};
    for (int c = 0; c < kColumns; ++c) drawMenuText(game, l.columnX[std::size_t(c)], l.headY, heads[c]);
    for (int i = 0; i < kActionCount; ++i) {
        const auto a = Action(i);
        drawMenuStrip(game, l.rowY(i));
        drawMenuText(game, l.labelX, l.rowY(i), actionName(a));
        for (int c = 0; c < kColumns; ++c) drawCell(game, l, a, i, c, f.waiting != 0 && i == row && c == column);
    }
    drawMenuLine(game, l.labelX, l.rowY(kResetRow), "Reset to Defaults");
    drawMenuLine(game, l.labelX, l.rowY(kBackRow), "BACK");
    if (row < kActionCount)
        drawMenuArrow(game, l.columnX[std::size_t(column)], l.rowY(row), cellText(game, Action(row), column));
    else
        drawMenuArrow(game, l.labelX, l.rowY(row), row == kResetRow ? "Reset to Defaults" : "BACK");
}

// Centred lines of text, broken to stay within the page's width.
void drawWrapped(Game& game, const Layout& l, double y, const std::string& text, bool outlinedText) {
    const std::string lines = wrapText(text, l.textWidth);
    std::size_t start = 0;
    while (start <= lines.size()) {
        const std::size_t end = std::min(lines.find('#', start), lines.size());
        const std::string one = lines.substr(start, end - start);
        if (outlinedText)
            drawMenuText(game, l.centreX, y, one);
        else
            game.canvas.drawText(l.centreX, y, one);
        y += 10;
        start = end + 1;
    }
}

void drawHints(Game& game, const ControlsSetupFields& f) {
    const Layout& l = layoutOf(game);
    game.canvas.setHAlign(HAlign::Centre);
    if (!f.line.empty()) drawWrapped(game, l, l.lineY, f.line, true);
    const auto family = shownPadFamily(game);
    const bool padCell = int(f.column) == kPadColumn;
    if (family && f.waiting == 0) {
        drawHint(game, l.centreX, l.hintY, HAlign::Centre, kHintColour, *family,
                 {{"", padButtonOf(game, Action::back)}, {": Back"}});
        return;
    }
    std::string hint = "Esc: Back";
    if (f.waiting != 0) {
        const std::string what = padCell ? "a pad button" : "a key";
        const std::string cancel = padCell ? "Esc: Cancel" : family ? "a pad button: Cancel" : "Esc: Cancel";
        hint = "Press " + what + " for " + std::string(actionName(Action(int(f.mpos))));
        if (!(padCell && family)) hint += "  -  " + cancel;
    }
    game.canvas.setColour(hexColor(kHintColour));
    drawWrapped(game, l, l.hintY, hint, false);
}

// The first key that went down this frame, or kNoKey.
int keyPressedNow(const InputState& in) {
    for (int c = 1; c < kKeyCodeCount; ++c)
        if (in.keyState(c).pressed) return c;
    return kNoKey;
}

int padButtonPressedNow(const InputState& in) {
    for (int pad = 0; pad < kReadPads; ++pad)
        for (int b = 0; b < kPadButtonCount; ++b)
            if (in.pad(pad).buttons[std::size_t(b)].pressed) return b;
    return kNoPadButton;
}

void finish(Game& game, ControlsSetupFields& f, const BindResult& r) {
    f.waiting = 0;
    if (!r.done) {
        playSound(game, snd::menuMove);
        f.line = r.line.empty() ? "Not changed" : "Refused: " + r.line;
        return;
    }
    playSound(game, snd::menuConfirm);
    f.line = r.line;
    saveKeyBindings(game);
}

// While a cell waits: Escape cancels; a key binds a key cell, a pad button a pad cell (and a
// pad button in a key cell cancels, so a player on a pad is never stuck there).
void waitForInput(Game& game, ControlsSetupFields& f) {
    const InputState& in = game.input();
    const auto a = Action(int(f.mpos));
    const int column = int(f.column);
    if (in.keyState(key::Escape).pressed) {
        f.waiting = 0;
        f.line = "Not changed";
        return;
    }
    const int button = padButtonPressedNow(in);
    if (column == kPadColumn) {
        if (button != kNoPadButton) finish(game, f, bindPadButton(game.g.bindings, a, button));
        return;
    }
    if (button != kNoPadButton) {
        f.waiting = 0;
        f.line = "Not changed";
        return;
    }
    if (const int code = keyPressedNow(in); code != kNoKey) finish(game, f, bindKey(game.g.bindings, a, column, code));
}

void resetToDefaults(Game& game, ControlsSetupFields& f) {
    game.g.bindings = defaultBindings(swapsFaces(game));
    f.line = "Controls reset to defaults";
    saveKeyBindings(game);
}

void moveCursor(Game& game, ControlsSetupFields& f) {
    gridMove(game, f.act.key_down_pressed, true, f.mpos, 1);
    gridMove(game, f.act.key_up_pressed, true, f.mpos, -1);
    clampCursor(f.mpos, kLastRow);
    const bool onAction = int(f.mpos) < kActionCount;
    gridMove(game, f.act.key_right_pressed, onAction, f.column, 1);
    gridMove(game, f.act.key_left_pressed, onAction, f.column, -1);
    clampCursor(f.column, kColumns - 1);
}

void controlsSetupDrawOverlay(Game& game, Entity& self) {
    auto& f = self.fieldsOf<ControlsSetupFields>();
    if (f.waiting != 0) {
        waitForInput(game, f);
        drawTable(game, f);
        drawHints(game, f);
        return;
    }
    input_menus(game, f.act);
    moveCursor(game, f);
    drawTable(game, f);
    drawHints(game, f);
    if (menuBack(game, f.act)) {
        game.rt.gotoRoom(game.g.controlsSetupReturn);
        return;
    }
    if (!menuConfirm(game, f.act)) return;
    const int row = int(f.mpos);
    if (row < kActionCount) {
        f.waiting = 1;
        f.line.clear();
    } else if (row == kResetRow) {
        resetToDefaults(game, f);
    } else {
        game.rt.gotoRoom(game.g.controlsSetupReturn);
    }
}

void controlsSetupCreate(Game& game, Entity& e) {
    auto& f = e.fieldsOf<ControlsSetupFields>();
    f.mpos = 0;
    f.column = 0;
    f.waiting = 0;
    if (game.g.controlsSetupReturn != room_showControlsMenu) game.g.controlsSetupReturn = room_settings;
}

}  // namespace

void registerControlsSetup(Game& game) {
    KindInfo k;
    k.name = "controlsSetup";
    k.create = controlsSetupCreate;
    k.drawOverlay = controlsSetupDrawOverlay;
    game.kinds.add(k);
}

}  // namespace orb
