#include "game/achievements/achievement_toast.hpp"

#include <algorithm>

#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/menus/outlined_drawing.hpp"
#include "game/achievements/achievement_kinds.hpp"

namespace orb {

namespace {

constexpr double kCentreX = 192;         // px, middle of the screen overlay
constexpr double kBottomEdge = 216;      // px
constexpr double kStackStep = 10;        // px higher for every toast already shown
constexpr double kFlashStartX = -146;    // px
constexpr double kFlash2StartX = 424;    // px
constexpr double kFlashSpeed = 20;       // px per frame, in opposite directions
constexpr double kRiseSpeed = 0.5;       // px per frame
constexpr double kRiseUntil = 20;        // frames: rises while the count is below this
constexpr double kFlashAfter = 20;       // frames
constexpr double kSinkAfter = 120;       // frames
constexpr double kSoundAt = 30;          // frames
constexpr double kLifetime = 160;        // frames
constexpr double kFlashAlpha = 0.6;
constexpr unsigned kBlack = 0x000000, kWhite = 0xFFFFFF;

void toastCreate(Game& game, Entity& e) {
    auto& f = e.fieldsOf<AchievementToastFields>();
    // The new toast already counts as present; every other one lifts it by one step.
    const int others = game.rt.count(e.kind) - 1;
    f.stringAch = game.g.achievementToastString;
    f.xPos = kCentreX;
    f.yPos = kBottomEdge - kStackStep * others;
    f.frameCount = 0;
    f.flashxPos = kFlashStartX;
    f.flash2xPos = kFlash2StartX;
}

// With reduced flashing the toast fades in as it rises and out as it sinks, and no flash
// sweeps across it.
double gentleAlpha(const AchievementToastFields& f) {
    const double in = f.frameCount / kRiseUntil, out = (kLifetime - f.frameCount) / (kLifetime - kSinkAfter);
    return std::clamp(std::min(in, out), 0.0, 1.0);
}

void toastDraw(Game& game, AchievementToastFields& f) {
    Canvas& c = game.canvas;
    const bool gentle = game.assists.reduceFlashing;
    const double alpha = gentle ? gentleAlpha(f) : 1;
    c.setHAlign(HAlign::Centre);
    c.setVAlign(VAlign::Top);
    c.setAlpha(alpha);
    if (const Image* bar = game.image(img::kAchievementToastBar))
        c.drawSprite(*bar, 0, {f.xPos, f.yPos + 1, 1, 1, 0, kWhite, alpha});
    drawTextOutlined(game, f.xPos, f.yPos, kBlack, kWhite, f.stringAch);
    c.setAlpha(1);
    if (gentle) {
        c.setHAlign(HAlign::Left);
        return;
    }
    if (const Image* flash = game.image(img::kAchievementToastFlash)) {
        c.drawSprite(*flash, 0, {f.flashxPos, f.yPos + 1, 1, 1, 0, kWhite, kFlashAlpha});
        c.drawSprite(*flash, 0, {f.flash2xPos, f.yPos + 1, 1, 1, 0, kWhite, kFlashAlpha});
    }
    c.setHAlign(HAlign::Left);
}

// Drawing moves the toast on, so a paused (inactive) toast neither shows nor ages.
void toastDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<AchievementToastFields>();
    toastDraw(game, f);
    f.frameCount += 1;
    if (f.frameCount < kRiseUntil) f.yPos -= kRiseSpeed;
    if (f.frameCount > kFlashAfter) {
        f.flashxPos += kFlashSpeed;
        f.flash2xPos -= kFlashSpeed;
    }
    if (f.frameCount > kSinkAfter) f.yPos += kRiseSpeed;
    if (f.frameCount == kSoundAt) playSound(game, snd::achievementToast);
    if (f.frameCount >= kLifetime) game.rt.destroy(e);
}

}  // namespace

void registerAchievementToast(Game& game) {
    KindInfo k;
    k.name = "achievementToast";
    k.depth = -999;
    k.persistent = true;
    k.create = toastCreate;
    k.drawOverlay = toastDrawOverlay;
    game.kindSets.edit<AchievementKinds>().achievementToast = game.kinds.add(k);
}

void showAchievementToast(Game& game) { game.rt.create(achievementKinds(game).achievementToast, 0, 0); }

}  // namespace orb
