/*
 * Freezes a room and runs the pause menu over a faded picture of it. pauseEntry takes the request,
 * keeps the picture and sets g.pause to 1; from then on pauseFreeze deactivates everything but the
 * controller, draws the picture and runs the menu. A chosen entry is carried out before the menu
 * closes, and a failed save leaves it open. Closing sets g.pause to 0, and the next pauseFreeze
 * call reactivates the entities. PauseState carries the cursor, picture and failure flag between
 * frames, while the pause flag and timer live in the game globals.
 */
#include "game/pause/pause_menu.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/core/rooms.hpp"
#include "game/core/run_start.hpp"
#include "game/menus/outlined_drawing.hpp"
#include "game/pause/quicksave.hpp"

namespace orb {

namespace {

constexpr double kPauseBackdropAlpha = 0.25;
constexpr double kGuardFrames = 2;  // the press that opened the pause must not choose at once
constexpr double kTitleY = 64, kFirstEntryY = 84, kLineGap = 12, kHintGap = 8;
constexpr double kArrowGap = 6;  // px left of the entry text
constexpr unsigned kBlack = 0x000000, kWhite = 0xFFFFFF;
constexpr const char* kLostWarning = "WARNING: PROGRESS WILL BE LOST";
constexpr const char* kSaveFailed = "SAVE FAILED: the save folder cannot be written";
constexpr double kSaveFailedGap = 12;  // px below the hint

enum class Entry { Resume, Retry, Save, Quit };

struct Menu {
    std::array<Entry, 4> entries;
    int count;
};

constexpr Menu kSaveable{{Entry::Resume, Entry::Retry, Entry::Save, Entry::Quit}, 4};
// The fourth place only fills the array: count is 3 and the cursor is clamped below it, so the
// second Quit is never drawn or chosen.
constexpr Menu kNoSave{{Entry::Resume, Entry::Retry, Entry::Quit, Entry::Quit}, 3};

std::string_view label(Entry e) {
    switch (e) {
        case Entry::Resume: return "RESUME";
        case Entry::Retry: return "RETRY";
        case Entry::Save: return "SAVE";
        case Entry::Quit: return "QUIT";
    }
    return "";
}

std::string_view hint(Entry e) {
    switch (e) {
        case Entry::Retry:
        case Entry::Quit: return kLostWarning;
        case Entry::Save: return "You can start from this level next time you load.";
        case Entry::Resume: return "";
    }
    return "";
}

void line(Game& game, double y, std::string_view text) {
    if (const Image* bar = game.image(img::kMenuTextStrip))
        game.canvas.drawSprite(*bar, 0, {kScreenWidth / 2.0, y + 3, 1, 1, 0, 0xFFFFFF, 1});
    drawTextOutlined(game, kScreenWidth / 2.0, y, kBlack, kWhite, text);
}

void draw(Game& game, const Menu& m, int cursor, bool saveFailed) {
    game.canvas.setHAlign(HAlign::Centre);
    game.canvas.setAlpha(1);
    line(game, kTitleY, "PAUSED");
    for (int i = 0; i < m.count; ++i) line(game, kFirstEntryY + kLineGap * i, label(m.entries[std::size_t(i)]));
    if (const Image* arrow = game.image(img::kMenuArrow)) {
        double w = Canvas::textWidth(label(m.entries[std::size_t(cursor)]));
        game.canvas.drawSprite(*arrow, 0,
                               {kScreenWidth / 2.0 - w / 2 - kArrowGap, kFirstEntryY + kLineGap * cursor + 3, 1, 1, 0,
                                0xFFFFFF, 1});
    }
    std::string_view h = hint(m.entries[std::size_t(cursor)]);
    // Measured from the entry count: four entries put the hint at 84 + 48 + 8 = 140 and the
    // failure line at 152, three put them at 128 and 140.
    const double hintY = kFirstEntryY + kLineGap * m.count + kHintGap;
    if (!h.empty()) line(game, hintY, h);
    if (saveFailed) line(game, hintY + kSaveFailedGap, kSaveFailed);
    game.canvas.setHAlign(HAlign::Left);
}

// Carries out the chosen entry; false when the pause must stay open (a save that failed, so
// the player can try again, resume or quit knowing the run was not stored).
bool carryOut(Game& game, Entry e) {
    GameGlobals& g = game.g;
    switch (e) {
        case Entry::Resume: break;
        case Entry::Retry:
            runStart(game);
            if (modeRules(g).retry == RetryTarget::sameRoom)
                game.rt.restartRoom();
            else
                game.rt.gotoRoom(level1);
            break;
        case Entry::Save:
            if (!quicksave(game)) return false;
            game.rt.gotoRoom(room_mainMenu);
            break;
        case Entry::Quit:
            game.rt.gotoRoom(modeRules(g).quit == QuitTarget::levelSelect ? room_levelSelect : room_mainMenu);
            break;
    }
    return true;
}

// Does not wake the room itself: pauseFreeze does that when it next sees g.pause at 0. Clearing
// saveFailed keeps an old failure line out of the next pause.
void closeMenu(Game& game, PauseState& f) {
    game.g.pause = 0;
    f.pauseBG.reset();
    f.saveFailed = 0;
}

void runMenu(Game& game, PauseState& f, const InputActions& a, const Menu& m) {
    GameGlobals& g = game.g;
    g.pauseTimer += 1;
    if (a.key_up_pressed) f.pauseMpos -= 1, playSound(game, snd::menuMove);
    if (a.key_down_pressed) f.pauseMpos += 1, playSound(game, snd::menuMove);
    // The cursor stops at both ends instead of wrapping, which also keeps it a valid index into
    // the entries.
    f.pauseMpos = std::clamp(f.pauseMpos, 0.0, double(m.count - 1));
    // Drawn before the choice is handled, so a failed save shows its line from the next frame.
    draw(game, m, int(f.pauseMpos), f.saveFailed != 0);
    // pauseTimer is already 1 on the first menu frame, so back and select count from the third
    // frame on.
    if (a.key_menuBack && g.pauseTimer > kGuardFrames) {
        playSound(game, snd::menuConfirm);
        closeMenu(game, f);
    }
    if (a.key_menuSelect && g.pauseTimer > kGuardFrames) {
        playSound(game, snd::menuConfirm);
        if (carryOut(game, m.entries[std::size_t(f.pauseMpos)]))
            closeMenu(game, f);
        else
            f.saveFailed = 1;
    }
}

}  // namespace

void pauseEntry(Game& game, PauseState& p, const InputActions& a) {
    GameGlobals& g = game.g;
    // A pad pulled out mid-level pauses, so the ship does not fly on without its player.
    bool asked = a.key_start_pressed || game.input().pressed(key::Escape) || game.input().anyPadUnplugged();
    // A request during a pause is dropped, so the kept picture, the timer and the cursor stay as
    // they are.
    if (!asked || !isPausableRoom(game, game.room()) || g.pause != 0) return;
    g.pauseTimer = 0;
    p.pauseBG = game.rt.gameImage();
    g.pause = 1;
}

void pauseFreeze(Game& game, Entity& controller, PauseState& p, const InputActions& a) {
    GameGlobals& g = game.g;
    // Runs on every unpaused frame, so each pause opens with the cursor on RESUME, and a closed
    // one gets its entities going again.
    if (g.pause == 0) {
        p.pauseMpos = 0;
        game.rt.setAllActive(true);
    }
    if (g.pause != 1) return;
    game.rt.setAllActive(false, &controller);
    if (game.audio().isPlaying(snd::engine)) game.audio().setGain(snd::engine, 0);
    if (p.pauseBG) game.canvas.drawFrame(*p.pauseBG, 0, 0, kPauseBackdropAlpha);
    runMenu(game, p, a, modeRules(g).pauseHasSave ? kSaveable : kNoSave);
}

void closePause(Game& game, PauseState& p) { closeMenu(game, p); }

}  // namespace orb
