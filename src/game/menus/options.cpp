// The options screen: music and effect volumes, the window size and full screen (desktop
// variant `options`) or the touch overlay (touch variant `options_mobile`), and the ways to
// the ship select, pointer select, controls and credits. Every change takes effect at once
// and is stored in config.cfg at once.
//
// This is a touch build that also runs on desktop machines. `options` turns into its touch
// variant only where the touch overlay can be seen (the platform knows of a touch screen),
// so a keyboard player keeps the window size and full screen rows.
#include "game/menus/options.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "base/math.hpp"
#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/settings.hpp"
#include "game/core/rooms.hpp"
#include "game/menus/menu_list.hpp"

namespace orb {

namespace {

constexpr double kSwitchBuild = 0;

constexpr double kVolumeStep = 0.05;
constexpr double kMinScreenSize = 1, kMaxScreenSize = 8;
constexpr int kCentreTimer = 0;  // the window is centred one frame after a size change
constexpr double kLabelX = 96, kValueX = 236, kTopY = 44, kPitch = 14;

// Rows are named by meaning, not position, because the two variants place them differently: back
// is index 8 on desktop and 7 on touch.
enum class Row { music, sfx, touchOpacity, shipSelect, pointerSelect, controls, credits, windowSize, fullScreen, back };

// The row index constants below point into this array. Moving, adding or removing a row here means
// changing them too, or the wrong rows are hidden and skipped.
constexpr Row kDesktopRows[] = {Row::music,    Row::sfx,     Row::shipSelect, Row::pointerSelect, Row::controls,
                                Row::credits,  Row::windowSize, Row::fullScreen, Row::back};
constexpr Row kTouchRows[] = {Row::music,    Row::sfx,      Row::touchOpacity, Row::shipSelect,
                              Row::pointerSelect, Row::controls, Row::credits, Row::back};
// Desktop rows hidden and skipped on the Switch build.
constexpr int kFirstWindowRow = 6, kLastWindowRow = 7, kCreditsRow = 5, kBackRow = 8;

std::string_view labelOf(Row r) {
    switch (r) {
        case Row::music: return "Music Volume";
        case Row::sfx: return "SFX Volume";
        case Row::touchOpacity: return "Touch Controls Opacity";
        case Row::shipSelect: return "Go to Ship Select";
        case Row::pointerSelect: return "Go to Pointer Select";
        case Row::controls: return "Show Controls";
        case Row::credits: return "Show Credits";
        case Row::windowSize: return "Window Size";
        case Row::fullScreen: return "FullScreen";
        case Row::back: return "BACK";
    }
    return "";
}

// Rounds instead of truncating, so a product such as 56.9999 shows as 57% and not 56%.
std::string percent(double v) { return std::to_string(int(std::lround(v * 100))) + "%"; }

std::string valueOf(const GameGlobals& g, Row r) {
    switch (r) {
        case Row::music: return percent(g.musVolume);
        case Row::sfx: return percent(g.soundVolume);
        case Row::touchOpacity: return percent(g.mobileOpacity);
        // The angle brackets in the full screen row show which key changes the value: left from
        // TRUE, right from FALSE.
        case Row::windowSize: return g.fullscreen == 1 ? "N/A" : std::to_string(int(g.screenSize)) + "X";
        case Row::fullScreen: return g.fullscreen == 1 ? "< TRUE" : "FALSE >";
        default: return "";
    }
}

struct Variant {
    std::span<const Row> rows;
    bool touch;
};

// Both kinds share the draw handler, so the variant is worked out anew from the entity's kind in
// each call. A kind other than options_mobile gets the desktop rows.
Variant variantOf(Game& game, const Entity& e) {
    if (e.kind == game.kinds.find("options_mobile")) return {kTouchRows, true};
    return {kDesktopRows, false};
}

// The touch variant is left out because its rows have no window entries; indices 6 and 7 there are
// credits and back, which must stay visible.
bool windowRowsHidden(const Game& game, const Variant& v) { return !v.touch && game.g.platform == kSwitchBuild; }

double lineY(int row) { return kTopY + kPitch * row; }

void drawRows(Game& game, const Variant& v, int selected) {
    game.canvas.setHAlign(HAlign::Left);
    for (int i = 0; i < int(v.rows.size()); ++i) {
        // Skipped rows leave their lines blank, as the position follows the index: back stays at
        // 44 + 14 * 8 = 156.
        if (windowRowsHidden(game, v) && i >= kFirstWindowRow && i <= kLastWindowRow) continue;
        const Row r = v.rows[std::size_t(i)];
        drawMenuRow(game, kLabelX, kValueX, lineY(i), labelOf(r), valueOf(game.g, r));
    }
    if (selected >= 0 && selected < int(v.rows.size()))
        drawMenuArrow(game, kLabelX, lineY(selected), labelOf(v.rows[std::size_t(selected)]));
}

// Up and down, each with sound 28 also where the clamp undoes it; the Switch build steps
// over the hidden window rows.
void move(Game& game, const Variant& v, MenuFields& f) {
    // With the rows hidden, "down" from credits (5) reaches 6 and jumps to back (8); "up" from
    // back reaches 7 and jumps to credits. The cursor may leave here as -1 or one past the last
    // row, so the caller has to clamp it before using it as an index.
    const bool skip = windowRowsHidden(game, v);
    if (gridMove(game, f.act.key_down_pressed, true, f.mpos, 1) && skip &&
        (f.mpos == kFirstWindowRow || f.mpos == kLastWindowRow))
        f.mpos = kBackRow;
    if (gridMove(game, f.act.key_up_pressed, true, f.mpos, -1) && skip &&
        (f.mpos == kFirstWindowRow || f.mpos == kLastWindowRow))
        f.mpos = kCreditsRow;
}

// A volume step, kept within 0 .. 1 and on the 0.05 grid.
double stepVolume(double v, int dir) { return clampReal(std::round((v + dir * kVolumeStep) * 20) / 20, 0, 1); }

// The step goes first so that the new volume is already in the globals when the music call is
// made. At either end of the range the value stays put, but the music call and the write still
// happen.
void changeMusic(Game& game, int dir) {
    game.g.musVolume = stepVolume(game.g.musVolume, dir);
    playMusic_fast(game, track::menu);
    writeOption(game, Option::musVolume, game.g.musVolume);
}

// Plays a randomly chosen pickup sound after the change, so the player hears an effect with each
// step.
void changeSfx(Game& game, int dir) {
    game.g.soundVolume = stepVolume(game.g.soundVolume, dir);
    playSound(game, snd::kPickupSounds[game.rng.below(snd::kPickupSounds.size())]);
    writeOption(game, Option::soundVolume, game.g.soundVolume);
}

void changeWindowSize(Game& game, Entity& e, int dir) {
    GameGlobals& g = game.g;
    playSound(game, snd::menuConfirm);
    // Clamped before it is used, so the window scale and the stored value both stay within 1 .. 8.
    g.screenSize = clampReal(g.screenSize + dir, kMinScreenSize, kMaxScreenSize);
    game.window().setScale(int(g.screenSize));
    // Arms the timer that optionsTimer answers by centring the window. Another size change before
    // it runs out just sets it to 1 again.
    e.timers[kCentreTimer] = 1;
    writeOption(game, Option::screenSize, g.screenSize);
}

// `on` is 0 or 1, held as a double in the globals and the stored option; only exactly 1 counts as
// full screen.
void setFullScreen(Game& game, double on) {
    playSound(game, snd::menuConfirm);
    game.g.fullscreen = on;
    game.window().setFullscreen(on == 1);
    writeOption(game, Option::fullscreen, on);
}

// The callers pass 0 or 1, so from this screen the overlay is switched fully off or fully on, with
// no steps between.
void setTouchOpacity(Game& game, double v) {
    game.g.mobileOpacity = v;
    playSound(game, snd::menuConfirm);
    writeOption(game, Option::mobileOpacity, v);
}

void leaveTo(Game& game, int room) {
    playSound(game, snd::menuConfirm);
    game.rt.gotoRoom(room);
}

// Value rows answer to left and right, the others to select. The two directions are tested
// separately, so pressing both in one frame runs left and then right: a window size of 1 is held
// at 1 by the first and becomes 2 by the second.
void act(Game& game, Entity& e, Row r, const InputActions& a) {
    const bool left = a.key_left_pressed, right = a.key_right_pressed;
    switch (r) {
        case Row::music:
            if (left) changeMusic(game, -1);
            if (right) changeMusic(game, 1);
            break;
        case Row::sfx:
            if (left) changeSfx(game, -1);
            if (right) changeSfx(game, 1);
            break;
        case Row::touchOpacity:
            if (left) setTouchOpacity(game, 0);
            if (right) setTouchOpacity(game, 1);
            break;
        case Row::windowSize:
            if (left) changeWindowSize(game, e, -1);
            if (right) changeWindowSize(game, e, 1);
            break;
        case Row::fullScreen:
            if (left) setFullScreen(game, 0);
            if (right) setFullScreen(game, 1);
            break;
        case Row::shipSelect:
            if (a.key_menuSelect) leaveTo(game, room_shipSelect);
            break;
        case Row::pointerSelect:
            if (a.key_menuSelect) leaveTo(game, room_pointerSelect);
            break;
        case Row::controls:
            if (a.key_menuSelect) leaveTo(game, room_showControlsMenu);
            break;
        case Row::credits:
            if (a.key_menuSelect) leaveTo(game, room_credits);
            break;
        case Row::back:
            if (a.key_menuSelect) leaveTo(game, room_mainMenu);
            break;
    }
}

// Unlike runMenuList, this draws before it moves: rows, values and arrow show the state at the
// start of the frame, and a move or a changed value appears in the next one. The action itself
// already uses the moved cursor.
void optionsDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<MenuFields>();
    const Variant v = variantOf(game, e);
    input_menus(game, f.act);
    drawRows(game, v, int(f.mpos));
    move(game, v, f);
    if (f.act.key_menuBack) leaveTo(game, room_mainMenu);
    // Has to stand between move and act, because act's row is looked up with the cursor: "down" on
    // the last desktop row gives 9, which is outside the nine rows until it is clamped to 8.
    clampCursor(f.mpos, int(v.rows.size()) - 1);
    act(game, e, v.rows[std::size_t(f.mpos)], f.act);
}

void optionsTimer(Game& game, Entity&, int timer) {
    if (timer == kCentreTimer) game.window().centre();
}

void optionsMobileCreate(Game& game, Entity& e) {
    e.fieldsOf<MenuFields>().mpos = 0;
    readOptionsForScreen(game);
}

void optionsCreate(Game& game, Entity& e) {
    // Both conditions are needed: a touch build on a machine without a touch screen stays on the
    // desktop rows.
    if (game.g.mobile == 1 && game.input().touchScreen()) {
        game.rt.turnInto(e, game.kinds.find("options_mobile"), true);
        // The entity now has another kind, whose own create handler resets the cursor and reads
        // the options, so nothing more is done here.
        return;
    }
    e.fieldsOf<MenuFields>().mpos = 0;
    readOptionsForScreen(game);
}

}  // namespace

void registerOptions(Game& game) {
    KindInfo k;
    k.name = "options";
    k.create = optionsCreate;
    k.drawOverlay = optionsDrawOverlay;
    k.timer = optionsTimer;
    game.kinds.add(k);
    // The same record is registered a second time with only the name and create handler replaced;
    // the draw and timer handlers carry over. A handler meant for one variant alone must be set
    // with this order in mind.
    k.name = "options_mobile";
    k.create = optionsMobileCreate;
    game.kinds.add(k);
}

}  // namespace orb
