// The options screen: music and effect volumes, the window size and full screen (desktop
// variant `options`) or the touch overlay (touch variant `options_mobile`), and the ways to
// the ship select, pointer select, controls and credits. Every change takes effect at once
// and is stored in config.cfg at once.
//
// This is a touch build that also runs on desktop machines. `options` turns into its touch
// variant only where the touch overlay can be seen (the platform knows of a touch screen),
// so a keyboard player keeps the window size and full screen rows.
#include "game/screens/options.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "base/checked_int.hpp"
#include "base/fatal.hpp"
#include "base/math.hpp"
#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/settings.hpp"
#include "game/core/rooms.hpp"
#include "game/input/touch_keys.hpp"
#include "game/menus/menu_list.hpp"
#include "game/screens/screen_kinds.hpp"

namespace orb {

namespace {


constexpr double kVolumeStep = 0.05;
constexpr int kCentreTimer = 0;  // the window is centred one frame after a size change
constexpr double kLabelX = 96, kValueX = 236, kTopY = 44, kPitch = 14;
// With the key overlay: both columns between the key blocks.
constexpr double kTouchLabelX = art::kTouchColumnLeft + 6, kTouchValueX = art::kTouchColumnRight - 40;
constexpr int kNoRoom = -1;

std::string percent(double v) { return std::to_string(int(std::lround(v * 100))) + "%"; }

// The scale the window is at; before any window was sized, the stored one within its bounds.
int windowScale(Game& game) {
    const int at = game.window().scale();
    return at > 0 ? at : std::clamp(clampToInt(game.g.screenSize), kMinWindowScale, kMaxWindowScale);
}

// A volume step, kept within 0 .. 1 and on the 0.05 grid.
double stepVolume(double v, int dir) { return clampReal(std::round((v + dir * kVolumeStep) * 20) / 20, 0, 1); }

void changeMusic(Game& game, Entity&, int dir) {
    game.g.musVolume = stepVolume(game.g.musVolume, dir);
    playMusic_fast(game, track::menu);
    writeOption(game, Option::musVolume, game.g.musVolume);
}

void changeSfx(Game& game, Entity&, int dir) {
    game.g.soundVolume = stepVolume(game.g.soundVolume, dir);
    playSound(game, snd::kPickupSounds[game.rng.below(snd::kPickupSounds.size())]);
    writeOption(game, Option::soundVolume, game.g.soundVolume);
}

// Steps from the scale the window is at, through the scales that fit the display only. A
// larger stored size (chosen on a bigger display) stays stored while the player presses
// against the top; any real step stores the new size.
void changeWindowSize(Game& game, Entity& e, int dir) {
    GameGlobals& g = game.g;
    playSound(game, snd::menuConfirm);
    const int largest = game.window().largestScale(), at = windowScale(game);
    const int to = std::clamp(at + dir, kMinWindowScale, largest);
    const bool keepStored = to == at && g.screenSize > largest;
    game.window().setScale(to);
    e.timers[kCentreTimer] = 1;
    if (keepStored) return;
    g.screenSize = to;
    writeOption(game, Option::screenSize, g.screenSize);
}

void setFullScreen(Game& game, Entity&, int dir) {
    const double on = dir > 0 ? 1 : 0;
    playSound(game, snd::menuConfirm);
    game.g.fullscreen = on;
    game.window().setFullscreen(on == 1);
    writeOption(game, Option::fullscreen, on);
}

void setTouchOpacity(Game& game, Entity&, int dir) {
    const double v = dir > 0 ? 1 : 0;
    game.g.mobileOpacity = v;
    playSound(game, snd::menuConfirm);
    writeOption(game, Option::mobileOpacity, v);
}

std::string musicValue(Game& game) { return percent(game.g.musVolume); }
std::string sfxValue(Game& game) { return percent(game.g.soundVolume); }
std::string touchOpacityValue(Game& game) { return percent(game.g.mobileOpacity); }
std::string windowSizeValue(Game& game) {
    return game.g.fullscreen == 1 ? "N/A" : std::to_string(windowScale(game)) + "X";
}
std::string fullScreenValue(Game& game) { return game.g.fullscreen == 1 ? "< TRUE" : "FALSE >"; }

bool notOnSwitch(const Game& game) { return game.g.platform != kSwitchBuild; }

// One row of the screen: what it says, what left/right and confirm do, where it shows. A row
// that does not show keeps its place: the rows under it stay where they are, and the cursor
// steps over it.
struct OptionRow {
    std::string_view label;
    std::string (*value)(Game&) = nullptr;            // none: a label alone
    void (*leftRight)(Game&, Entity&, int) = nullptr;  // -1 left, +1 right
    int confirmRoom = kNoRoom;                         // where confirm leads, with sound 27
    bool (*shows)(const Game&) = nullptr;              // none: on every build
};

constexpr auto kDesktopRows = std::to_array<OptionRow>({
    {"Music Volume", musicValue, changeMusic},
    {"SFX Volume", sfxValue, changeSfx},
    {"Go to Ship Select", nullptr, nullptr, room_shipSelect},
    {"Go to Pointer Select", nullptr, nullptr, room_pointerSelect},
    {"Show Controls", nullptr, nullptr, room_showControlsMenu},
    {"Show Credits", nullptr, nullptr, room_credits},
    {"Window Size", windowSizeValue, changeWindowSize, kNoRoom, notOnSwitch},
    {"FullScreen", fullScreenValue, setFullScreen, kNoRoom, notOnSwitch},
    {"BACK", nullptr, nullptr, room_mainMenu},
    {"More Settings", nullptr, nullptr, room_settings},
});

constexpr auto kTouchRows = std::to_array<OptionRow>({
    {"Music Volume", musicValue, changeMusic},
    {"SFX Volume", sfxValue, changeSfx},
    {"Touch Controls Opacity", touchOpacityValue, setTouchOpacity},
    {"Go to Ship Select", nullptr, nullptr, room_shipSelect},
    {"Go to Pointer Select", nullptr, nullptr, room_pointerSelect},
    {"Show Controls", nullptr, nullptr, room_showControlsMenu},
    {"Show Credits", nullptr, nullptr, room_credits},
    {"BACK", nullptr, nullptr, room_mainMenu},
    {"More Settings", nullptr, nullptr, room_settings},
});

// Each variant's kind points at its rows (KindInfo::tableRow).
std::span<const OptionRow> rowsOf(Game& game, const Entity& e) {
    const KindInfo& kind = game.kinds[e.kind];
    if (!kind.tableRow) internalError("the kind '" + kind.name + "' has no options rows");
    return *static_cast<const std::span<const OptionRow>*>(kind.tableRow);
}

constexpr std::span<const OptionRow> kDesktopVariant = kDesktopRows, kTouchVariantRows = kTouchRows;
constexpr const char* kTouchVariant = "options_mobile";

bool shows(const Game& game, const OptionRow& r) { return !r.shows || r.shows(game); }

double lineY(int row) { return kTopY + kPitch * row; }

void drawRows(Game& game, std::span<const OptionRow> rows, int selected) {
    const bool touch = touchOverlayShown(game);
    const double labelX = touch ? kTouchLabelX : kLabelX, valueX = touch ? kTouchValueX : kValueX;
    game.canvas.setHAlign(HAlign::Left);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const OptionRow& r = rows[i];
        if (!shows(game, r)) continue;
        drawMenuRow(game, labelX, valueX, lineY(int(i)), r.label, r.value ? r.value(game) : "");
    }
    if (selected >= 0 && selected < int(rows.size()))
        drawMenuArrow(game, labelX, lineY(selected), rows[std::size_t(selected)].label);
}

// Past the rows that do not show on this build, in the direction of the step.
void stepOverHidden(Game& game, std::span<const OptionRow> rows, double& mpos, int dir) {
    while (mpos >= 0 && mpos < double(rows.size()) && !shows(game, rows[std::size_t(mpos)])) mpos += dir;
}

// Up and down, each with sound 28 also where the clamp undoes it.
void move(Game& game, std::span<const OptionRow> rows, MenuFields& f) {
    if (gridMove(game, f.act.key_down_pressed, true, f.mpos, 1)) stepOverHidden(game, rows, f.mpos, 1);
    if (gridMove(game, f.act.key_up_pressed, true, f.mpos, -1)) stepOverHidden(game, rows, f.mpos, -1);
}

void leaveTo(Game& game, int room) {
    playSound(game, snd::menuConfirm);
    game.rt.gotoRoom(room);
}

void act(Game& game, Entity& e, const OptionRow& r, const InputActions& a) {
    if (r.leftRight && a.key_left_pressed) r.leftRight(game, e, -1);
    if (r.leftRight && a.key_right_pressed) r.leftRight(game, e, 1);
    if (r.confirmRoom != kNoRoom && a.key_menuSelect) leaveTo(game, r.confirmRoom);
}

void optionsDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<MenuFields>();
    const std::span<const OptionRow> rows = rowsOf(game, e);
    input_menus(game, f.act);
    drawRows(game, rows, int(f.mpos));
    move(game, rows, f);
    if (f.act.key_menuBack) leaveTo(game, room_mainMenu);
    clampCursor(f.mpos, int(rows.size()) - 1);
    act(game, e, rows[std::size_t(f.mpos)], f.act);
}

void optionsTimer(Game& game, Entity&, int timer) {
    if (timer == kCentreTimer) game.window().centre();
}

void optionsMobileCreate(Game& game, Entity& e) {
    e.fieldsOf<MenuFields>().mpos = 0;
    readOptionsForScreen(game);
}

void optionsCreate(Game& game, Entity& e) {
    if (game.g.mobile == 1 && game.input().touchScreen()) {
        game.rt.turnInto(e, screenKinds(game).options_mobile, true);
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
    k.tableRow = &kDesktopVariant;
    game.kinds.add(k);
    k.name = kTouchVariant;
    k.create = optionsMobileCreate;
    k.tableRow = &kTouchVariantRows;
    game.kindSets.edit<ScreenKinds>().options_mobile = game.kinds.add(k);
}

}  // namespace orb
