// The controls screen. The picture is labelled for the build kind; on desktop builds each
// action stands beside the keys that really do it, read from the present key bindings, so a
// changed keyConfig.cfg or the player's own layout shows here too. The copy opened from the
// options leads on to the controls page with Tab or the pad's select button. The copy opened from the options also hides the key
// combination 7 + 4 + 9 that opens the hidden extra level.
#include "game/screens/show_controls.hpp"

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/core/palettes.hpp"
#include "game/core/rooms.hpp"
#include "game/core/bindings.hpp"
#include "game/input/pad_glyphs.hpp"
#include "game/menus/menu_list.hpp"

namespace orb {

namespace {

// Draws a reference page of controls each frame and then decides whether to leave it. The draw
// handler first refreshes the entity's input actions, then picks the layout by platform; the
// desktop layout puts three text panels over a picture, and two of these switch to another set of
// rows when the player has a custom layout. Leaving is tested only after the drawing and a short
// frame count. The canvas alignment and colour are shared state that the small text helpers change
// and do not restore.
constexpr double kIgnoredFrames = 5;  // a press in the first five frames does not leave
constexpr double kContinueY = 194, kChangeY = 204;
constexpr unsigned kKeyColour = 0xA8E8FF;  // key names, dimmer than the outlined actions
constexpr const char* kSnailToast = "That really wasn't worth the time. But good job!";

// The actions are refilled by every draw; only the timer carries meaning from one frame to the
// next.
struct ShowControlsFields : FieldsBase {
    InputActions act;
    double timer = 0;
    void visit(FieldVisitor& v) override {
        v.real("timer", timer);
        act.visit(v);
    }
};

// The key globals hold their codes as real numbers, hence the cast before the name lookup.
std::string keyName(double boundCode) { return keyDisplayName(int(boundCode)); }

// An action's keys and pad button as the player's own layout has them.
std::string keysOf(const ActionBinding& b) {
    std::string out;
    // Empty slots are skipped and the gap is added only once something has been written, so slots
    // of A, none, B read "A  B" with no stray spaces. An action without keys gives an empty
    // string.
    for (int k : b.keys)
        if (k != kNoKey) out += (out.empty() ? "" : "  ") + keyName(k);
    return out;
}

// Alignment and colour stay set on the canvas afterwards, so each caller passes both instead of
// relying on what was drawn before.
void plain(Game& game, double x, double y, HAlign align, unsigned colour, std::string_view text) {
    game.canvas.setHAlign(align);
    game.canvas.setColour(hexColor(colour));
    game.canvas.drawText(x, y, text);
}

// Sets the alignment only; the look of the text is left to drawMenuText.
void outlined(Game& game, double x, double y, HAlign align, std::string_view text) {
    game.canvas.setHAlign(align);
    drawMenuText(game, x, y, text);
}

void picture(Game& game, const char* name) {
    // An image that cannot be found is skipped, and the text of the page is still drawn.
    if (const Image* pic = game.image(name)) game.canvas.drawSprite(*pic, 0, {0, 0, 1, 1, 0, 0xFFFFFF, 1});
}

// Labels beside the two controller halves of the Switch picture.
void switchLayout(Game& game) {
    // The picture has to come first, because the labels are painted over it.
    picture(game, img::kControlsSwitch);
    struct Label { double x, y; HAlign align; const char* text; };
    constexpr Label kLabels[] = {
        {108, 49, HAlign::Right, "BOOST"}, {108, 63, HAlign::Right, "SLOW TIME"}, {108, 123, HAlign::Right, "TURN"},
        {276, 49, HAlign::Left, "BOOST"},  {276, 63, HAlign::Left, "SLOW TIME"},
        {276, 81, HAlign::Left, "PAUSE"},  {276, 123, HAlign::Left, "BOOST"},
    };
    for (const Label& l : kLabels) plain(game, l.x, l.y, l.align, 0xFFFFFF, l.text);
}

// The menus panel's rows: an action, its keys and its pad buttons, in words, and as the pad in
// use draws them while there is one.
struct MenuEntry {
    // Both forms of the pad hint are carried, since which one is drawn depends on whether a pad
    // family is known at that moment.
    const char* action;
    std::string keys, pad;
    std::vector<HintPart> glyphs;
};

void drawMenuEntries(Game& game, std::span<const MenuEntry> entries) {
    // Empty when there is no pad family to show, in which case the rows fall back to the worded
    // hint.
    const auto family = shownPadFamily(game);
    // Rows are 44 px apart: three entries start at 34, 78 and 122, each with its keys 11 px below
    // and the pad hint under those.
    double y = 34;
    for (const MenuEntry& e : entries) {
        outlined(game, 12, y, HAlign::Left, e.action);
        plain(game, 16, y + 11, HAlign::Left, kKeyColour, e.keys);
        if (family && !e.glyphs.empty())
            drawHint(game, 16, y + 22, HAlign::Left, kKeyColour, *family, e.glyphs);
        else
            plain(game, 16, y + 20, HAlign::Left, kKeyColour, e.pad);
        y += 44;
    }
}

// Moving through menus: the D-pad's four arms or the stick.
std::vector<HintPart> moveGlyphs() {
    // The arms are parts with a button and no text; the last part is text alone.
    return {{"", int(PadButton::DpUp)}, {"", int(PadButton::DpDown)}, {"", int(PadButton::DpLeft)},
            {"", int(PadButton::DpRight)}, {" or stick"}};
}

void ownMenusPanel(Game& game) {
    const Bindings& b = game.g.bindings;
    // Kept as button numbers because each is used twice below, once for its worded label and once
    // as a glyph.
    const int confirm = b.of(Action::confirm).pad, back = b.of(Action::back).pad;
    const MenuEntry entries[] = {
        {"Move", keysOf(b.of(Action::menuUp)) + " / " + keysOf(b.of(Action::menuDown)), "D-pad or stick",
         moveGlyphs()},
        {"Select", keysOf(b.of(Action::confirm)), padButtonLabel(game, confirm), {{"", confirm}}},
        {"Back", keysOf(b.of(Action::back)) + "  Esc", padButtonLabel(game, back), {{"", back}}},
    };
    drawMenuEntries(game, entries);
}

void menusPanel(Game& game) {
    const GameGlobals& g = game.g;
    outlined(game, 58, 13, HAlign::Centre, "Menus");
    // The heading is already drawn at this point, so both versions of the panel share it.
    if (g.bindings.custom) return ownMenusPanel(game);
    // The short wording needs all four directions on the arrow keys. If even one differs, all four
    // names are listed in the order up, down, left, right.
    const bool arrows = g.key_up == key::Up && g.key_down == key::Down && g.key_left == key::Left &&
                        g.key_right == key::Right;
    const std::string moveKeys = arrows ? "Arrow keys"
                                        : keyName(g.key_up) + " " + keyName(g.key_down) + " " + keyName(g.key_left) +
                                              " " + keyName(g.key_right);
    const bool swapped = g.platform == kSwitchBuild;
    const int confirm = int(swapped ? PadButton::Face2 : PadButton::Face1);
    const int back = int(swapped ? PadButton::Face1 : PadButton::Face2);
    const MenuEntry entries[] = {
        {"Move", moveKeys, "D-pad or stick", moveGlyphs()},
        {"Select", "Z  Enter  Space  A", swapped ? "Right button, +" : "Bottom button, Start",
         {{"", confirm}, {" "}, {"", int(PadButton::Start)}}},
        {"Back", "X  S  Esc", swapped ? "Bottom button" : "Right button", {{"", back}}},
    };
    drawMenuEntries(game, entries);
}

void ownInGamePanel(Game& game) {
    const Bindings& b = game.g.bindings;
    // Left and right have separate rows here, unlike the joined TURN row of the standard panel,
    // because each can have its own list of keys and its own pad button.
    const std::pair<Action, const char*> lines[] = {
        {Action::thrust, "BOOST"}, {Action::left, "LEFT"}, {Action::right, "RIGHT"},
        {Action::slow, "SLOW TIME"}, {Action::pause, "PAUSE"},
    };
    const auto family = shownPadFamily(game);
    double y = 32;
    for (const auto& [action, label] : lines) {
        plain(game, 124, y, HAlign::Left, kKeyColour, keysOf(b.of(action)));
        // A glyph needs both a known pad family and a bound button; otherwise the label text for
        // the button number is drawn, also when that number is kNoPadButton.
        if (const int pad = b.of(action).pad; family && pad != kNoPadButton)
            drawPadGlyph(game, 124, y + 11, *family, pad);
        else
            plain(game, 124, y + 10, HAlign::Left, kKeyColour, padButtonLabel(game, pad));
        outlined(game, 240, y, HAlign::Right, label);
        // Each action takes two lines, so the five rows start at 32, 58, 84, 110 and 136.
        y += 26;
    }
}

void inGamePanel(Game& game) {
    const GameGlobals& g = game.g;
    outlined(game, 182, 13, HAlign::Centre, "In Game");
    if (g.bindings.custom) return ownInGamePanel(game);
    // The first member is an owning string because some rows are joined at run time from the key
    // globals, while the others are fixed text.
    const std::pair<std::string, const char*> lines[] = {
        {"Up", "BOOST"},
        {keyName(g.key_left) + " / " + keyName(g.key_right), "TURN"},
        {"W", "BOOST"},
        {"A / D", "TURN"},
        {"Space", "BOOST"},
        {"Z", "BOOST"},
        {"Enter / Esc", "PAUSE"},
        {keyName(g.key_slowButton), "SLOW TIME"},
        {"X  or  /", "SLOW TIME"},
    };
    double y = 32;
    for (const auto& [keys, action] : lines) {
        plain(game, 124, y, HAlign::Left, kKeyColour, keys);
        outlined(game, 240, y, HAlign::Right, action);
        // One line per row: nine rows from 32 end at 160, above the continue line at 194.
        y += 16;
    }
}

void controllerPanel(Game& game) {
    outlined(game, 316, 13, HAlign::Centre, "Controller");
    struct Label { double x, y; HAlign align; const char* text; };
    // Right-aligned labels end at x 286 and left-aligned ones start at 346, which leaves the 60 px
    // between them to the picture. "Slow" and "Time" are separate labels stacked 8 px apart.
    constexpr Label kLabels[] = {
        {286, 75, HAlign::Right, "BOOST"}, {286, 89, HAlign::Right, "Slow"}, {286, 97, HAlign::Right, "Time"},
        {286, 135, HAlign::Right, "TURN"}, {346, 61, HAlign::Left, "PAUSE"}, {346, 75, HAlign::Left, "BOOST"},
        {346, 89, HAlign::Left, "Slow"},   {346, 97, HAlign::Left, "Time"},  {346, 135, HAlign::Left, "BOOST"},
    };
    for (const Label& l : kLabels) outlined(game, l.x, l.y, l.align, l.text);
}

// The picture is the background of all three panels, so it must be drawn before them.
void desktopLayout(Game& game) {
    picture(game, img::kControlsPc);
    menusPanel(game);
    inGamePanel(game);
    controllerPanel(game);
}

bool changeControlsAsked(Game& game, const InputActions& a) {
    // Tab is read straight from the keyboard state, while the select button comes through the
    // input actions.
    return game.input().keyState(key::Tab).pressed || a.key_select_pressed;
}

bool snailKeys(const InputState& in) {
    const int seven = key::Digit0 + 7, four = key::Digit0 + 4, nine = key::Digit0 + 9;
    // 7 and 4 must already be down when 9 goes down. Holding 9 first and adding the others does
    // not count, as only the press of 9 is tested. The codes are reached by adding the digit to
    // Digit0.
    return in.keyState(seven).held && in.keyState(four).held && in.keyState(nine).pressed;
}

void showControlsDrawOverlay(Game& game, Entity& self) {
    auto& f = self.fieldsOf<ShowControlsFields>();
    // Runs in the ignored frames too, so the actions are current when the exits below are first
    // tested.
    input(game, f.act);
    if (game.g.platform == kSwitchBuild)
        switchLayout(game);
    else
        desktopLayout(game);
    // One kind serves two rooms, and the room alone tells which copy this is; it decides the extra
    // hint, the extra exits and where boost leads.
    const bool fromOptions = game.room() == room_showControlsMenu;
    plain(game, kScreenWidth / 2.0, kContinueY, HAlign::Centre, 0xFFFFFF, "Press Boost to Continue");
    if (fromOptions && game.g.platform != kSwitchBuild) {
        if (const auto family = shownPadFamily(game))
            drawHint(game, kScreenWidth / 2.0, kChangeY, HAlign::Centre, kKeyColour, *family,
                     {{"", int(PadButton::Select)}, {": Change Controls"}});
        else
            plain(game, kScreenWidth / 2.0, kChangeY, HAlign::Centre, kKeyColour, "Tab or Select: Change Controls");
    }
    // The helpers above leave their own alignment behind, so the canvas is put back to left for
    // whatever is drawn next.
    game.canvas.setHAlign(HAlign::Left);
    if (game.g.demo == 1) picture(game, img::kControlsDemo);
    // Counted before the test: draws 1 to 5 stop at the return with the page already painted, and
    // the sixth is the first that can leave.
    f.timer += 1;
    if (f.timer <= kIgnoredFrames) return;
    // The exits are tested in a fixed order, and each one returns, so a frame with several presses
    // asks for just one room: the controls page wins over the key combination, and both win over
    // boost.
    if (fromOptions && changeControlsAsked(game, f.act)) {
        // Set before the room change, naming this copy of the screen.
        game.g.controlsSetupReturn = room_showControlsMenu;
        game.rt.gotoRoom(room_controlsSetup);
        return;
    }
    if (fromOptions && snailKeys(game.input())) {
        // Kept in the game's globals, not in this entity, so the text does not depend on the
        // screen that is being left.
        game.g.achievementToastString = kSnailToast;
        game.rt.gotoRoom(snailLevel);
        return;
    }
    if (f.act.btnThrust_pressed) game.rt.gotoRoom(fromOptions ? room_options : room_mainMenu);
}

}  // namespace

void registerShowControls(Game& game) {
    KindInfo k;
    k.name = "showControls";
    // The count has to start from zero for the ignored frames to apply to a newly created screen.
    k.create = [](Game&, Entity& e) { e.fieldsOf<ShowControlsFields>().timer = 0; };
    k.drawOverlay = showControlsDrawOverlay;
    game.kinds.add(k);
}

}  // namespace orb
