/*
 * Turns the raw keys, pad buttons and sticks into the named flags of an InputActions. There are
 * two entry points, `input` and `input_menus`; each checks `bindings.custom` first and then works
 * either from the default keys or, through the functions beginning with `own`, from the player's
 * layout. Both paths end in the same small lookups, which ask one phase of one device at a time
 * and are joined with "or". The stick flags in GameGlobals are only read here, so they must be up
 * to date before either entry point runs. A flag that an entry point does not write keeps the
 * value it had in the caller's struct.
 */
#include "game/input/input.hpp"

#include "base/math.hpp"
#include "game/core/game.hpp"

namespace orb {

namespace {

constexpr double kAxisThreshold = 0.25;  // stick held direction for flight, strict comparison
constexpr int kReadPads = 2;             // pads 2 and 3 never fly the ship or move menus

// Picks which of the three bits of a PhaseBits a lookup returns, so keys and buttons need one
// lookup each instead of three.
enum class Phase { Held, Pressed, Released };

bool keyIn(const InputState& in, int code, Phase p) {
    const PhaseBits& b = in.keyState(code);
    return p == Phase::Held ? b.held : p == Phase::Pressed ? b.pressed : b.released;
}

// True if at least one of the keys is in the phase, whatever the others do. The phases of an
// action are therefore not exclusive: with Space let go while Up stays down, thrust is both held
// and released in that frame.
bool anyKey(const InputState& in, std::initializer_list<int> codes, Phase p) {
    for (int c : codes)
        if (keyIn(in, c, p)) return true;
    return false;
}

// Looks at the first two pads as if they were one, so a button on either of them counts.
bool anyButton(const InputState& in, std::initializer_list<PadButton> buttons, Phase p) {
    for (int pad = 0; pad < kReadPads; ++pad) {
        const PadState& s = in.pad(pad);
        for (PadButton b : buttons) {
            // The enum value is the index into the pad's button array, so the order of PadButton
            // and of that array must agree.
            const PhaseBits& bits = s.buttons[std::size_t(b)];
            if (p == Phase::Held ? bits.held : p == Phase::Pressed ? bits.pressed : bits.released) return true;
        }
    }
    return false;
}

// The flags are indexed by pad, and a nonzero entry for either of the first two pads is enough.
bool anyFlag(const StickFlags& f) {
    for (int pad = 0; pad < kReadPads; ++pad)
        if (f[std::size_t(pad)] != 0) return true;
    return false;
}

// Negative means left on the horizontal axis and up on the vertical one. The comparison is strict:
// -0.25 is still centred, -0.26 counts as held.
bool anyAxis(const InputState& in, bool vertical, bool negative) {
    for (int pad = 0; pad < kReadPads; ++pad) {
        double v = vertical ? in.pad(pad).ly : in.pad(pad).lx;
        if (negative ? v < -kAxisThreshold : v > kAxisThreshold) return true;
    }
    return false;
}

// GameGlobals keeps key codes as reals; the key lookup takes an int.
int bound(double code) { return clampToInt(code); }

// One direction of menu movement: keys, D-pad button and stick flags.
struct Direction {
    std::initializer_list<int> keys;
    PadButton dpad;
    const StickFlags& pressed;
    const StickFlags& released;
};

// Fills only the pressed and released flags of the four directions; the held ones are set by
// `input` itself. `withLetters` adds A, D, W and S to the bound keys.
void menuMovement(const InputState& in, const GameGlobals& g, InputActions& a, bool withLetters) {
    using PB = PadButton;
    const int L = bound(g.key_left), R = bound(g.key_right), U = bound(g.key_up), D = bound(g.key_down);
    // Writes its two results through references, so each call below must pair the pressed and
    // released flags, key, button and stick flags of one and the same direction.
    auto set = [&](bool& pressed, bool& released, int boundKey, int letter, PB dp, const StickFlags& fp,
                   const StickFlags& fr) {
        pressed = keyIn(in, boundKey, Phase::Pressed) || (withLetters && keyIn(in, letter, Phase::Pressed)) ||
                  anyButton(in, {dp}, Phase::Pressed) || anyFlag(fp);
        released = keyIn(in, boundKey, Phase::Released) || (withLetters && keyIn(in, letter, Phase::Released)) ||
                   anyButton(in, {dp}, Phase::Released) || anyFlag(fr);
    };
    // The stick's "up" flags follow a positive (downward) axis, so up actions take the down flags.
    set(a.key_left_pressed, a.key_left_released, L, key::letter('A'), PB::DpLeft, g.stick_left_pressed,
        g.stick_left_released);
    set(a.key_right_pressed, a.key_right_released, R, key::letter('D'), PB::DpRight, g.stick_right_pressed,
        g.stick_right_released);
    set(a.key_up_pressed, a.key_up_released, U, key::letter('W'), PB::DpUp, g.stick_down_pressed,
        g.stick_down_released);
    set(a.key_down_pressed, a.key_down_released, D, key::letter('S'), PB::DpDown, g.stick_up_pressed,
        g.stick_up_released);
}

// Fills all three phases of start and select from fixed inputs, which no GameGlobals key changes.
void startAndSelect(const InputState& in, InputActions& a) {
    using PB = PadButton;
    a.key_start = keyIn(in, key::Enter, Phase::Held) || anyButton(in, {PB::Start}, Phase::Held);
    a.key_start_pressed = keyIn(in, key::Enter, Phase::Pressed) || anyButton(in, {PB::Start}, Phase::Pressed);
    a.key_start_released = keyIn(in, key::Enter, Phase::Released) || anyButton(in, {PB::Start}, Phase::Released);
    const int f6 = key::function(6);
    a.key_select = keyIn(in, f6, Phase::Held) || anyButton(in, {PB::Select}, Phase::Held);
    a.key_select_pressed = keyIn(in, f6, Phase::Pressed) || anyButton(in, {PB::Select}, Phase::Pressed);
    a.key_select_released = keyIn(in, f6, Phase::Released) || anyButton(in, {PB::Select}, Phase::Released);
}

// Confirm and back buttons: the Switch build swaps the bottom and right face buttons.
PadButton confirmButton(const GameGlobals& g) { return g.platform == kSwitchBuild ? PadButton::Face2 : PadButton::Face1; }
// Mirrors confirmButton, so on one platform the two never return the same button.
PadButton backButton(const GameGlobals& g) { return g.platform == kSwitchBuild ? PadButton::Face1 : PadButton::Face2; }

// The player's own layout: each action is its two keys and its pad button, the stick still
// turns and moves through menus, and Escape still goes back in menus.
bool boundIn(const InputState& in, const ActionBinding& b, Phase p) {
    // An empty key slot holds kNoKey and is skipped, so it is never looked up as a real key code.
    for (int k : b.keys)
        if (k != kNoKey && keyIn(in, k, p)) return true;
    // A pad value outside the button range means no button. The range test must come before the
    // cast, since anyButton uses the result as an array index.
    return b.pad >= 0 && b.pad < kPadButtonCount && anyButton(in, {PadButton(b.pad)}, p);
}

// Asks each phase over all the inputs of the binding, so releasing one of two bound keys sets
// `released` while the other still sets `held`.
void phases(const InputState& in, const ActionBinding& b, bool& held, bool& pressed, bool& released) {
    held = boundIn(in, b, Phase::Held);
    pressed = boundIn(in, b, Phase::Pressed);
    released = boundIn(in, b, Phase::Released);
}

// The counterpart of menuMovement for an own layout: the binding replaces key, letter and D-pad
// button, while the stick flags stay, with the same swap of up and down.
void ownMenuMovement(const InputState& in, const GameGlobals& g, InputActions& a) {
    const Bindings& b = g.bindings;
    auto set = [&](bool& pressed, bool& released, Action act, const StickFlags& fp, const StickFlags& fr) {
        pressed = boundIn(in, b.of(act), Phase::Pressed) || anyFlag(fp);
        released = boundIn(in, b.of(act), Phase::Released) || anyFlag(fr);
    };
    set(a.key_left_pressed, a.key_left_released, Action::left, g.stick_left_pressed, g.stick_left_released);
    set(a.key_right_pressed, a.key_right_released, Action::right, g.stick_right_pressed, g.stick_right_released);
    set(a.key_up_pressed, a.key_up_released, Action::menuUp, g.stick_down_pressed, g.stick_down_released);
    set(a.key_down_pressed, a.key_down_released, Action::menuDown, g.stick_up_pressed, g.stick_up_released);
}

// Start follows the binding for pause, but select stays on F6 and the pad's Select button whatever
// the layout.
void ownStartAndSelect(const InputState& in, const GameGlobals& g, InputActions& a) {
    phases(in, g.bindings.of(Action::pause), a.key_start, a.key_start_pressed, a.key_start_released);
    const int f6 = key::function(6);
    a.key_select = keyIn(in, f6, Phase::Held) || anyButton(in, {PadButton::Select}, Phase::Held);
    a.key_select_pressed = keyIn(in, f6, Phase::Pressed) || anyButton(in, {PadButton::Select}, Phase::Pressed);
    a.key_select_released = keyIn(in, f6, Phase::Released) || anyButton(in, {PadButton::Select}, Phase::Released);
}

// Writes the same set of flags as the default path of `input`, so switching layouts leaves none of
// them stale. Keep the two in step when adding an action.
void ownInput(const InputState& in, const GameGlobals& g, InputActions& a) {
    const Bindings& b = g.bindings;
    phases(in, b.of(Action::thrust), a.btnThrust, a.btnThrust_pressed, a.btnThrust_released);
    // The stick counts in two ways, through its held flags or through the raw axis, so lx at -0.3
    // holds left even while the flag is 0.
    a.key_left = boundIn(in, b.of(Action::left), Phase::Held) || anyFlag(g.stick_left_held) || anyAxis(in, false, true);
    a.key_right =
        boundIn(in, b.of(Action::right), Phase::Held) || anyFlag(g.stick_right_held) || anyAxis(in, false, false);
    // The down flags and a negative axis both mean the stick is pushed up, so the two stick tests
    // agree.
    a.key_up = boundIn(in, b.of(Action::menuUp), Phase::Held) || anyFlag(g.stick_down_held) || anyAxis(in, true, true);
    a.key_down =
        boundIn(in, b.of(Action::menuDown), Phase::Held) || anyFlag(g.stick_up_held) || anyAxis(in, true, false);
    ownMenuMovement(in, g, a);
    phases(in, b.of(Action::slow), a.key_slow, a.key_slow_pressed, a.key_slow_released);
    ownStartAndSelect(in, g, a);
    // Confirm and back fire on release here, but on press in ownInputMenus. Escape is not added to
    // back here, only there.
    a.key_menuSelect = boundIn(in, b.of(Action::confirm), Phase::Released);
    a.key_menuBack = boundIn(in, b.of(Action::back), Phase::Released);
}

// Leaves thrust, slow and the held directions untouched, as `input_menus` does with the default
// keys.
void ownInputMenus(const InputState& in, const GameGlobals& g, InputActions& a) {
    const Bindings& b = g.bindings;
    ownMenuMovement(in, g, a);
    a.key_menuSelect = boundIn(in, b.of(Action::confirm), Phase::Pressed);
    // Escape is added to the binding, so a layout with no key for back can still leave a menu.
    a.key_menuBack = boundIn(in, b.of(Action::back), Phase::Pressed) || keyIn(in, key::Escape, Phase::Pressed);
    ownStartAndSelect(in, g, a);
}

}  // namespace

void input(Game& game, InputActions& a) {
    using PB = PadButton;
    const InputState& in = game.input();
    const GameGlobals& g = game.g;
    // An own layout replaces the default one entirely: none of the default keys below is read
    // after this return.
    if (g.bindings.custom) return ownInput(in, g, a);
    // Some keys serve two actions at once: W gives thrust and also up, here and in the flags
    // below.
    const auto thrustKeys = {key::Space, key::Up, key::letter('W'), key::letter('Z')};
    const auto thrustButtons = {PB::Face1, PB::Face2, PB::Face3, PB::Face4, PB::LTrigger, PB::RTrigger};
    a.btnThrust = anyKey(in, thrustKeys, Phase::Held) || anyButton(in, thrustButtons, Phase::Held);
    a.btnThrust_pressed = anyKey(in, thrustKeys, Phase::Pressed) || anyButton(in, thrustButtons, Phase::Pressed);
    a.btnThrust_released = anyKey(in, thrustKeys, Phase::Released) || anyButton(in, thrustButtons, Phase::Released);

    a.key_left = keyIn(in, bound(g.key_left), Phase::Held) || keyIn(in, key::letter('A'), Phase::Held) ||
                 anyButton(in, {PB::DpLeft}, Phase::Held) || anyFlag(g.stick_left_held) || anyAxis(in, false, true);
    a.key_right = keyIn(in, bound(g.key_right), Phase::Held) || keyIn(in, key::letter('D'), Phase::Held) ||
                  anyButton(in, {PB::DpRight}, Phase::Held) || anyFlag(g.stick_right_held) ||
                  anyAxis(in, false, false);
    a.key_up = keyIn(in, bound(g.key_up), Phase::Held) || keyIn(in, key::letter('W'), Phase::Held) ||
               anyButton(in, {PB::DpUp}, Phase::Held) || anyFlag(g.stick_down_held) || anyAxis(in, true, true);
    a.key_down = keyIn(in, bound(g.key_down), Phase::Held) || keyIn(in, key::letter('S'), Phase::Held) ||
                 anyButton(in, {PB::DpDown}, Phase::Held) || anyFlag(g.stick_up_held) || anyAxis(in, true, false);
    // The letters count as directions here, matching the held flags above.
    menuMovement(in, g, a, true);

    // The braces make an initializer_list, so its elements must share one type, here int; `bound`
    // supplies that for the configurable key.
    const auto slowKeys = {bound(g.key_slowButton), key::Slash, key::letter('X')};
    const auto slowButtons = {PB::RShoulder, PB::LShoulder};
    a.key_slow = anyKey(in, slowKeys, Phase::Held) || anyButton(in, slowButtons, Phase::Held);
    a.key_slow_pressed = anyKey(in, slowKeys, Phase::Pressed) || anyButton(in, slowButtons, Phase::Pressed);
    a.key_slow_released = anyKey(in, slowKeys, Phase::Released) || anyButton(in, slowButtons, Phase::Released);
    startAndSelect(in, a);
    // A release of A also sets key_left_released, and the confirm button is a thrust button too,
    // so one release can raise several flags. Code that reads them has to choose the flag for its
    // own situation.
    a.key_menuSelect = keyIn(in, key::letter('A'), Phase::Released) || anyButton(in, {confirmButton(g)}, Phase::Released);
    a.key_menuBack = anyKey(in, {key::letter('S'), key::letter('X')}, Phase::Released) ||
                     anyButton(in, {backButton(g)}, Phase::Released);
}

void input_menus(Game& game, InputActions& a) {
    using PB = PadButton;
    const InputState& in = game.input();
    const GameGlobals& g = game.g;
    if (g.bindings.custom) return ownInputMenus(in, g, a);
    // No letters here: A confirms and S goes back in menus, so with letters one press of A would
    // also move left.
    menuMovement(in, g, a, false);
    // Enter and Start also set key_start_pressed in startAndSelect, so a single press raises both
    // flags.
    a.key_menuSelect =
        anyKey(in, {key::letter('A'), key::letter('Z'), key::Enter, key::Space}, Phase::Pressed) ||
        anyButton(in, {confirmButton(g), PB::Start}, Phase::Pressed);
    a.key_menuBack = anyKey(in, {key::letter('S'), key::letter('X'), key::Escape}, Phase::Pressed) ||
                     anyButton(in, {backButton(g)}, Phase::Pressed);
    startAndSelect(in, a);
}

// Shows every flag to the visitor under its name, in table order. A new flag needs a row here, or
// visitors will not see it.
void InputActions::visit(FieldVisitor& v) {
    struct Flag { const char* name; bool* value; };
    Flag flags[] = {{"btnThrust", &btnThrust},
                    {"btnThrust_pressed", &btnThrust_pressed},
                    {"btnThrust_released", &btnThrust_released},
                    {"key_left", &key_left},
                    {"key_right", &key_right},
                    {"key_up", &key_up},
                    {"key_down", &key_down},
                    {"key_left_pressed", &key_left_pressed},
                    {"key_right_pressed", &key_right_pressed},
                    {"key_up_pressed", &key_up_pressed},
                    {"key_down_pressed", &key_down_pressed},
                    {"key_left_released", &key_left_released},
                    {"key_right_released", &key_right_released},
                    {"key_up_released", &key_up_released},
                    {"key_down_released", &key_down_released},
                    {"key_slow", &key_slow},
                    {"key_slow_pressed", &key_slow_pressed},
                    {"key_slow_released", &key_slow_released},
                    {"key_start", &key_start},
                    {"key_start_pressed", &key_start_pressed},
                    {"key_start_released", &key_start_released},
                    {"key_select", &key_select},
                    {"key_select_pressed", &key_select_pressed},
                    {"key_select_released", &key_select_released},
                    {"key_menuSelect", &key_menuSelect},
                    {"key_menuBack", &key_menuBack}};
    for (auto& f : flags) {
        // The visitor handles reals, so a flag goes out as 1 or 0 and is stored back afterwards.
        // Whatever nonzero value the visitor leaves, such as 0.5, becomes true.
        double d = *f.value ? 1 : 0;
        v.real(f.name, d);
        *f.value = d != 0;
    }
}

}  // namespace orb
