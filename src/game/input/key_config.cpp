/*
 * Carries the player's key and pad layout between the settings file and GameGlobals::bindings.
 * Loading and saving walk the same table of actions, so a binding is read from the options it was
 * written to. Pad buttons are stored relative to the platform's default layout, which both
 * directions must therefore compute in the same way. Both also refresh the mirrored keys through
 * mirrorBoundKeys.
 */
#include "game/input/key_config.hpp"

#include <vector>

#include "game/core/game.hpp"
#include "game/core/settings.hpp"
#include "game/core/settings_files.hpp"

namespace orb {

namespace {

static_assert(kNoPadButtonStored == kPadButtonCount, "a stored 'no button' is past the last button");

struct ActionRows {
    Action action;
    Option first, second, pad;
};

constexpr ActionRows kRows[] = {
    {Action::thrust, Option::key_thrust, Option::key_thrust2, Option::pad_thrust},
    {Action::left, Option::key_left, Option::key_left2, Option::pad_left},
    {Action::right, Option::key_right, Option::key_right2, Option::pad_right},
    {Action::slow, Option::key_slowButton, Option::key_slowButton2, Option::pad_slow},
    {Action::pause, Option::key_pause, Option::key_pause2, Option::pad_pause},
    {Action::menuUp, Option::key_up, Option::key_up2, Option::pad_up},
    {Action::menuDown, Option::key_down, Option::key_down2, Option::pad_down},
    {Action::confirm, Option::key_confirm, Option::key_confirm2, Option::pad_confirm},
    {Action::back, Option::key_back, Option::key_back2, Option::pad_back},
};
// An action without a row would be neither loaded nor saved, so a new Action must get its row
// before this builds.
static_assert(std::size(kRows) == kActionCount);

// Undoes padToStored: the "usual" marker becomes this platform's default button, and 14, one past
// the last button, becomes no button.
int padFromStored(double stored, int usual) {
    if (stored == kUsualPadButton) return usual;
    if (stored == kNoPadButtonStored) return kNoPadButton;
    return int(stored);  // within 0 .. 13: the row's bounds
}

double padToStored(int pad, int usual) {
    // Tested first, so a default choice is stored as the marker and follows the default layout
    // when loaded on another platform.
    if (pad == usual) return kUsualPadButton;
    if (pad < 0 || pad >= kPadButtonCount) return kNoPadButtonStored;
    return pad;
}

bool swapsFaces(const GameGlobals& g) { return g.platform == kSwitchBuild; }

}  // namespace


void readKeyBindings(Game& game) {
    GameGlobals& g = game.g;
    const Bindings usual = defaultBindings(swapsFaces(g));
    SaveFolder& f = game.files();
    f.open(kKeysFile);
    Bindings b;
    for (const ActionRows& r : kRows) {
        ActionBinding& a = b.of(r.action);
        a.keys[0] = int(readOpenOption(f, r.first));
        a.keys[1] = int(readOpenOption(f, r.second));
        a.pad = padFromStored(readOpenOption(f, r.pad), usual.of(r.action).pad);
    }
    b.custom = readOpenOption(f, Option::customBindings) == 1;
    static_cast<void>(f.close());  // only read
    // The bindings are replaced in one go, and the mirrored keys are derived from them only
    // afterwards.
    g.bindings = b;
    mirrorBoundKeys(g);
}

void saveKeyBindings(Game& game) {
    GameGlobals& g = game.g;
    mirrorBoundKeys(g);
    const Bindings usual = defaultBindings(swapsFaces(g));
    std::vector<OptionValue> values;
    for (const ActionRows& r : kRows) {
        const ActionBinding& a = g.bindings.of(r.action);
        values.push_back({r.first, double(a.keys[0])});
        values.push_back({r.second, double(a.keys[1])});
        values.push_back({r.pad, padToStored(a.pad, usual.of(r.action).pad)});
    }
    values.push_back({Option::customBindings, g.bindings.custom ? 1.0 : 0.0});
    writeOptions(game, values);
}


}  // namespace orb
