/*
 * Runs a persistent entity that moves the view after the ship and drives the frame's shared
 * services: stick edges, menu actions, pausing, the level clock, the idle restart of the demo and
 * the last overlays. Creation loads the window options, and each room start ends a leftover pause
 * and lays out the touch keys. The step, end step and final draw then share CameraFields, whose
 * action fields are filled by input_menus in the step and by input in the final draw, each before
 * the code that reads them.
 */
#include "game/level/camera.hpp"

#include <cstdio>

#include "base/math.hpp"
#include "game/achievements/debug.hpp"
#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/core/settings.hpp"
#include "game/core/settings_files.hpp"
#include "game/input/stick_edges.hpp"
#include "game/input/touch_keys.hpp"
#include "game/menus/button_prompt.hpp"
#include "game/modes/time_text.hpp"
#include "game/pause/pause_menu.hpp"
#include "game/ship/ship_fields.hpp"
#include "game/ship/slow_motion.hpp"
#include "platform/atomic_file.hpp"
#include "platform/png_file.hpp"
#include "game/level/level_kinds.hpp"
#include "game/ship/ship_kinds.hpp"

namespace orb {

namespace {

// Shares the entity's timer array with kStickEdgeTimer, so the two indices must differ.
constexpr int kCentreTimer = 0;
constexpr double kLookAhead = 20;  // frames of the ship's present motion
constexpr double kEase = 0.1;      // share of the way to the target per frame
constexpr double kDemoIdleFrames = 1800;
constexpr int kScreenshotWidth = 1280, kScreenshotHeight = 720;
constexpr double kScreenshotNumberLimit = 999999;
// Backdrop drift of the menu rooms, px per frame.
constexpr double kDrift1x = 0.25, kDrift2x = 0.5, kDrift3x = 0.75, kDrift1y = 0.15, kDrift2y = 0.25, kDrift3y = 0.35;

void cameraCreate(Game& game, Entity& e) {
    auto& f = e.fieldsOf<CameraFields>();
    GameGlobals& g = game.g;
    e.persistent = true;
    SaveFolder& files = game.files();
    files.open(kOptionsFile);
    g.screenSize = readOpenOption(files, Option::screenSize);
    g.fullscreen = readOpenOption(files, Option::fullscreen);
    static_cast<void>(files.close());  // only read
    g.pauseTimer = 0;
    f.pause.pauseMpos = 0;
    f.demoTimer = 0;
    g.timeCounter = 0;
    g.timeDisp = timeText(g.timeCounter, true);
    game.window().setScale(clampToInt(g.screenSize));
    game.window().setFullscreen(g.fullscreen == 1);
    // Centring waits for the timer, so it happens after the new scale and fullscreen state have
    // been requested.
    e.timers[kCentreTimer] = 1;
    // Sets the stick threshold and clears the flags, which joystickStep relies on from its first
    // run.
    joystickInit(game);
}

void cameraTimer(Game& game, Entity&, int timer) {
    if (timer == kCentreTimer) game.window().centre();
    if (timer == kStickEdgeTimer) joystickClearEdges(game);
}

void cameraRoomStart(Game& game, Entity& e) {
    auto& f = e.fieldsOf<CameraFields>();
    // A pause opened on the frame a room change was due must not carry into the new room,
    // which may be one that cannot be paused (a SAVE there would store that room).
    if (game.g.pause != 0) {
        closePause(game, f.pause);
        game.rt.setAllActive(true);
    }
    game.rt.viewWidth = clampToInt(f.view_width);
    game.rt.viewHeight = clampToInt(f.view_height);
    // The pause key is laid out only in pausable rooms, so the set is rebuilt for each room.
    touchKeysRoomStart(game);
}

// Answers a screenshot request from the store by writing the canvas to a PNG in the save folder
// under a random number. The conditions run in order: the folder must exist before the file is
// written, and a failure of either leaves the store uncalled.
void screenshotRequest(Game& game) {
    StoreService& store = game.store();
    if (!store.isRunning() || !store.screenshotRequested()) return;
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", game.rng.real(0, kScreenshotNumberLimit));
    const std::string file = std::string("Orbivane_") + number + ".png";
    // The store is only handed a picture that is really there.
    if (makeDirectories(game.files().dir()) &&
        writePng(game.files().dir() + "/" + file, kScreenWidth, kScreenHeight, game.canvas.pixels()))
        store.screenshot(file, kScreenshotWidth, kScreenshotHeight);
}

void backdropDrift(GameGlobals& g) {
    g.menubg1x += kDrift1x;
    g.menubg2x += kDrift2x;
    g.menubg3x += kDrift3x;
    g.menubg1y += kDrift1y;
    g.menubg2y += kDrift2y;
    g.menubg3y += kDrift3y;
}

// The stick flags must be fresh before input_menus reads them, and pauseEntry needs the menu
// actions that input_menus sets.
void cameraStep(Game& game, Entity& e) {
    auto& f = e.fieldsOf<CameraFields>();
    joystickStep(game, e);
    input_menus(game, f.act);
    pauseEntry(game, f.pause, f.act);
    screenshotRequest(game);
    backdropDrift(game.g);
}

void runClock(Game& game) {
    GameGlobals& g = game.g;
    // Time counts while the timer is on and either the player or the death entity exists, so it
    // keeps running while a destroyed ship's death entity is present.
    if (g.timer != 0 && (game.rt.exists(shipKinds(game).player) || game.rt.exists(shipKinds(game).death))) g.timeCounter += 1;
    g.timeDisp = timeText(g.timeCounter, true);
}

// Aims at where the ship would be in 20 frames, centred on the screen, and eases the view towards
// it. At speed 4 and direction 0 the aim lies 80 px to the right of the ship.
void viewFollow(Game& game, CameraFields& f) {
    Runtime& rt = game.rt;
    rt.viewWidth = clampToInt(f.view_width);
    rt.viewHeight = clampToInt(f.view_height);
    Entity* ship = rt.first(shipKinds(game).player);
    // Without a ship the view stays where it was.
    if (!ship) return;
    const auto& sf = ship->fieldsOf<ShipFields>();
    const double s = ship->speed, d = ship->direction, v = sf.vspd;
    double tx = ship->x + kLookAhead * s * dcos(d) - kScreenWidth / 2.0;
    // The sine is subtracted because y grows downward, while vspd is already a downward speed and
    // is added.
    double ty = ship->y - kLookAhead * s * dsin(d) + kLookAhead * v - kScreenHeight / 2.0;
    // In a room narrower than the screen the upper limit would be negative; max makes it 0, which
    // pins the view to the left edge.
    tx = clampReal(tx, 0, std::max(0, rt.roomWidth() - kScreenWidth));
    ty = clampReal(ty, 0, std::max(0, rt.roomHeight() - kScreenHeight));
    // A ship in start mode gets the view at once, with no glide from the old position.
    if (sf.playState == PlayState::startMode) {
        rt.viewX = tx;
        rt.viewY = ty;
        return;
    }
    // Each frame covers a tenth of the remaining distance: a gap of 100 px shrinks to 90, then 81.
    rt.viewX += kEase * (tx - rt.viewX);
    rt.viewY += kEase * (ty - rt.viewY);
}

void cameraEndStep(Game& game, Entity& e) {
    runClock(game);
    viewFollow(game, e.fieldsOf<CameraFields>());
}

// Counts frames since the last fresh press. Holding a button down does not reset the count, since
// only the pressed flags are tested. With the demo on, the game restarts on the 1801st idle frame.
void demoRestart(Game& game, CameraFields& f) {
    const InputActions& a = f.act;
    f.demoTimer += 1;
    if (a.btnThrust_pressed || a.key_left_pressed || a.key_right_pressed || a.key_up_pressed || a.key_down_pressed ||
        a.key_slow_pressed || a.key_start_pressed || a.key_select_pressed)
        f.demoTimer = 0;
    if (f.demoTimer > kDemoIdleFrames && game.g.demo == 1) game.rt.restartGame();
}

void cameraDrawFinal(Game& game, Entity& e) {
    auto& f = e.fieldsOf<CameraFields>();
    debug(game, f.act);
    pauseFreeze(game, e, f.pause, f.act);
    // Refreshes the full set of actions, including thrust and slow, which input_menus leaves
    // alone; slowMotion and demoRestart read the result.
    input(game, f.act);
    slowMotion(game, f.act);
    demoRestart(game, f);
    drawButtonPrompt(game);
    // Drawn last, so the touch keys lie over everything drawn earlier in this pass.
    touchOverlay(game);
}

}  // namespace

// Registers the kind with its handlers and keeps the returned id in LevelKinds, where other code
// can find it.
void registerCamera(Game& game) {
    KindInfo k;
    k.name = "camera";
    k.persistent = true;
    k.create = cameraCreate;
    k.timer = cameraTimer;
    k.roomStart = cameraRoomStart;
    k.step = cameraStep;
    k.endStep = cameraEndStep;
    k.drawFinal = cameraDrawFinal;
    game.kindSets.edit<LevelKinds>().camera = game.kinds.add(k);
}

}  // namespace orb
