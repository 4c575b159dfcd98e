// The credits, one tall block the player lifts with the thrust button: the upward speed
// builds under thrust and runs out without it, while a steady drift pulls the block home.
// The backdrop moves with it, faster while it climbs and back while it sinks.
#include "game/screens/credits.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/input/touch_keys.hpp"
#include "game/menus/menu_list.hpp"

namespace orb {

namespace {

constexpr double kRestY = 68, kHighestY = -398;  // px, the block's top line on the overlay
constexpr double kBackdropPushLimit = -360;      // px: above this the climb moves the backdrop
constexpr double kLinePitch = 10;                // px between the block's lines
constexpr double kPush1 = 0.06, kPush2 = 0.125, kPush3 = 0.25;  // backdrop px per frame of climb
constexpr double kPull1 = 0.12, kPull2 = 0.25, kPull3 = 0.5;    // and back while sinking
// Lines that stand on a strip: the four headings, the gap before the closing lines and the first of them.
constexpr int kStripLines[] = {0, 4, 9, 24, 50, 51};

constexpr auto kCreditsLines = std::to_array<std::string_view>({
    "Game Developed by", "The Orbivane team", "the Orbivane project", "",
    "Music by", "The Orbivane synthesizer,", "tracks written as code", "by the Orbivane team", "",
    "-Built With-", "SDL2", "window, input and sound", "libpng", "picture files", "zlib", "compression",
    "GoogleTest", "the test suite", "Google Benchmark", "speed measurements", "our own 2D runtime,",
    "art and sound synthesis,", "written for this game", "",
    "-Special Thanks-", "Everyone who played", "the early builds", "and told us", "where it was too hard,",
    "where it was too easy,", "and where the ship", "hit a wall it", "should have missed.", "The people who keep",
    "SDL2, libpng, zlib,", "GoogleTest and", "Google Benchmark", "going and free.", "And you,", "for reading",
    "this far.", "",
    "Orbivane (c) The Orbivane team", "SDL2: zlib license", "libpng: libpng license", "zlib: zlib license",
    "GoogleTest: BSD 3-Clause; Google Benchmark: Apache 2.0", "",
    "Music: synthesized by the game as it runs", "Sound effects: the same, no recordings", "",
    "Thank you for playing.", "I hope you had fun."});
// The strips stand on fixed lines: the block keeps its 53 lines, the closing two last.
static_assert(kCreditsLines.size() == 53 && kCreditsLines[51] == "Thank you for playing.");

struct CreditsFields : FieldsBase {
    InputActions act;
    std::string creditsString;
    double yPos = kRestY, vspace = kLinePitch, yspeed = 0, vspd = 0;
    double fallspeed = 0.1, fallspeedMin = 1, fallspeedMax = 0.75;
    double thrustSpeed = 0.25, thrustSpeedMax = 1.75, thrustSpeedFallreduction = 0.1, thrustSlowdown = 0.1;
    void visit(FieldVisitor& v) override {
        v.text("creditsString", creditsString);
        v.real("yPos", yPos);
        v.real("vspace", vspace);
        v.real("yspeed", yspeed);
        v.real("vspd", vspd);
        v.real("fallspeed", fallspeed);
        v.real("fallspeedMin", fallspeedMin);
        v.real("fallspeedMax", fallspeedMax);
        v.real("thrustSpeed", thrustSpeed);
        v.real("thrustSpeedMax", thrustSpeedMax);
        v.real("thrustSpeedFallreduction", thrustSpeedFallreduction);
        v.real("thrustSlowdown", thrustSlowdown);
        act.visit(v);
    }
};

void creditsCreate(Game&, Entity& e) {
    auto& f = e.fieldsOf<CreditsFields>();
    f = CreditsFields{};
    for (std::size_t i = 0; i < kCreditsLines.size(); ++i) {
        if (i > 0) f.creditsString += '\n';
        f.creditsString += kCreditsLines[i];
    }
}

void move(GameGlobals& g, CreditsFields& f) {
    f.vspd += f.fallspeed;
    if (f.act.btnThrust) {
        f.yspeed += f.thrustSpeed;
        f.vspd -= f.thrustSpeedFallreduction;
        if (f.yPos > kBackdropPushLimit) g.menubg1y += kPush1, g.menubg2y += kPush2, g.menubg3y += kPush3;
    } else {
        f.yspeed -= f.thrustSlowdown;
        if (f.yPos < kRestY) g.menubg1y -= kPull1, g.menubg2y -= kPull2, g.menubg3y -= kPull3;
    }
    f.yspeed = std::clamp(f.yspeed, 0.0, f.thrustSpeedMax);
    // The two bounds cross (lower 1, upper 0.75); applied lower first, the drift is a steady 0.75.
    f.vspd = std::min(std::max(f.vspd, f.fallspeedMin), f.fallspeedMax);
    f.yPos = std::clamp(f.yPos - f.yspeed + f.vspd, kHighestY, kRestY);
}

// Whether a centred line at y would meet one of the keys (its outline included).
bool underAKey(const std::vector<art::TouchKeyArea>& keys, double y, std::string_view line) {
    const double half = Canvas::textWidth(line) / 2.0 + 1;
    const double left = kScreenWidth / 2.0 - half, right = kScreenWidth / 2.0 + half;
    const double top = y - 1, bottom = y + Canvas::textHeight(line) + 1;
    for (const art::TouchKeyArea& k : keys)
        if (left < k.x + k.width && right > k.x && top < k.y + k.height && bottom > k.y) return true;
    return false;
}

void draw(Game& game, const CreditsFields& f) {
    game.canvas.setHAlign(HAlign::Centre);
    for (int line : kStripLines) drawMenuStrip(game, f.yPos + f.vspace * line);
    // With the key overlay the block reads between the keys: a line passing under one hides.
    const std::vector<art::TouchKeyArea> keys = shownTouchKeys(game);
    for (std::size_t i = 0; i < kCreditsLines.size(); ++i) {
        const double y = f.yPos + f.vspace * double(i);
        if (y < -kLinePitch || y > kScreenHeight) continue;  // off the screen
        if (!kCreditsLines[i].empty() && underAKey(keys, y, kCreditsLines[i])) continue;
        drawMenuText(game, kScreenWidth / 2.0, y, kCreditsLines[i]);
    }
    game.canvas.setHAlign(HAlign::Left);
}

void creditsDrawOverlay(Game& game, Entity& self) {
    auto& f = self.fieldsOf<CreditsFields>();
    input_menus(game, f.act);
    input(game, f.act);  // its back action (S, X or the back button released) is the one that counts
    // Escape is Back on every screen: here too, though `input` has no Escape of its own.
    if (f.act.key_menuBack || game.input().pressed(key::Escape)) game.rt.gotoRoom(room_options);
    move(game.g, f);
    draw(game, f);
}

}  // namespace

void registerCredits(Game& game) {
    KindInfo k;
    k.name = "credits";
    k.create = creditsCreate;
    k.drawOverlay = creditsDrawOverlay;
    game.kinds.add(k);
}

}  // namespace orb
