#pragma once
// The player's own controls: two keys and one pad button for each action the player can
// rebind, and the rules a new binding follows (a key taken from another action, a binding
// refused that would leave an action with nothing to press).
//
// Two layouts. The classic one, which a player who never rebinds keeps, is the long-standing
// mapping with its many fixed keys and buttons beside the five bound keys of keyConfig.cfg.
// The first binding made on the controls page switches to the player's own layout, where each
// action is exactly what the page shows; the stick always turns and moves through menus, and
// Escape always goes back and pauses, so no layout can lock a player out.
#include <array>
#include <string>
#include <string_view>

namespace orb {

enum class Action { thrust, left, right, slow, pause, menuUp, menuDown, confirm, back, Count };
constexpr int kActionCount = int(Action::Count);
constexpr int kKeySlots = 2;
constexpr int kNoKey = 0;
constexpr int kNoPadButton = -1;

struct ActionBinding {
    std::array<int, kKeySlots> keys{kNoKey, kNoKey};
    int pad = kNoPadButton;  // a PadButton, or kNoPadButton
    bool operator==(const ActionBinding&) const = default;
};

struct Bindings {
    bool custom = false;  // false: the classic layout
    std::array<ActionBinding, kActionCount> actions{};
    ActionBinding& of(Action a) { return actions[std::size_t(a)]; }
    const ActionBinding& of(Action a) const { return actions[std::size_t(a)]; }
    bool operator==(const Bindings&) const = default;
};

// The player's layout as it starts: close to the classic one, one action per key within
// flight and within menus. `swapFaces`: the Switch build confirms with the right face button.
Bindings defaultBindings(bool swapFaces);

// What the page calls an action ("Thrust", "Menu Up" ...).
std::string_view actionName(Action a);
// A key's name as the screens show it ("Space", "Q", "Key 150").
std::string keyDisplayName(int code);

// Whether two actions are read in the same place (flight or menus), so one key cannot do both.
bool sharePlace(Action a, Action b);

struct BindResult {
    bool done = false;
    std::string line;  // what the page says about it ("" when nothing is worth a word)
};

// Binds `code` to slot `slot` of `a` in `b` (switched to the player's layout). Another action
// of the same place that had the key loses it, with a line naming it; a key that would leave
// another action without any key, or Escape (always back), is refused and `b` stays as it was.
BindResult bindKey(Bindings& b, Action a, int slot, int code);
// The same for the pad button; refused where Confirm or Back would lose their only button.
BindResult bindPadButton(Bindings& b, Action a, int button);

// The player's layout as one word for a replay's `set` lines ("bindings=..."): each action's
// two keys and its pad button (one more than its number, 0 for none), joined by dots.
constexpr std::string_view kBindingsSetName = "bindings";
std::string bindingsText(const Bindings& b);
// The layout from such a word; false (and `b` untouched) for anything else.
bool bindingsFromText(std::string_view text, Bindings& b);

struct GameGlobals;
// The five bound keys of GameGlobals from the bindings' first slots.
void mirrorBoundKeys(GameGlobals& g);
// Whether `code` does anything in the layout in use besides its fixed keys (the ghost's G
// key steps aside for a bound key).
bool keyIsBound(const GameGlobals& g, int code);

}  // namespace orb
