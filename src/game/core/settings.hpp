#pragma once
// The settings files' keys, each with its default and the values it may hold, in one table;
// and the reads and writes of config.cfg and runs.runs that screens make, each with the commit
// of saved data that follows it.
//
// Every value is brought within its row's bounds as it is read, so a hand-edited file can hold
// any number without it reaching a conversion or a screen as nonsense.
//
// When the saved-data folder cannot be written, the game plays on with the values it holds:
// a changed option or a new flag holds until the game ends and is not on disk at the next
// launch. Nothing is shown for it.
#include <span>
#include <string_view>

namespace orb {

struct Game;
class SaveFolder;

// The keys of config.cfg, section "options", and of keyConfig.cfg, sections "keyConfig" and
// "padConfig".
// `ghost`: whether the personal-best ghost shows in timed single-level attempts (1, the
// default) or not (0); the G key switches it during play. `padRumble`: whether a death shakes
// the pads (1; off by default, no options row sets it). The three `timer` keys: the speedrun
// timer's link (docs/SPEEDRUN.md). `gameSpeed` .. `inputDisplay`: the Assist and Comfort
// pages (game/core/assists.hpp), each off by default.
enum class Option {
    musVolume, soundVolume, screenSize, fullscreen, shipSprite, pointerSprite, mobileOpacity, ghost, padRumble,
    timerServer, timerPort, timerMemoryReading, vsync,
    gameSpeed, infiniteLives, toggleThrust, reduceFlashing, inputDisplay,
    key_left, key_right, key_up, key_down, key_slowButton,
    // The player's own layout (game/core/bindings.hpp): each action's second key, the keys of
    // the actions that had none bound before, whether the layout is in use, and the pad
    // buttons, section "padConfig".
    key_left2, key_right2, key_up2, key_down2, key_slowButton2,
    key_thrust, key_thrust2, key_pause, key_pause2, key_confirm, key_confirm2, key_back, key_back2,
    customBindings,
    pad_thrust, pad_left, pad_right, pad_slow, pad_pause, pad_up, pad_down, pad_confirm, pad_back,
};

// A pad button row's values besides a button's number: the build's own button for the action
// (the default; it differs on the Switch build), and none.
constexpr double kUsualPadButton = -1;
constexpr double kNoPadButtonStored = 14;

// What a stored value outside the row's bounds reads as.
enum class OutOfBounds {
    clamp,       // the nearest bound (a volume of 1e9 is 1)
    useDefault,  // the row's default (a port or a key code that is no port or key)
};

struct OptionRow {
    Option option;
    std::string_view file;     // kOptionsFile or kKeysFile
    std::string_view section;  // "options" or "keyConfig"
    std::string_view key;
    double def;
    double lo, hi;  // the values a stored number may hold, ends included
    bool whole;     // whole numbers only: a stored fraction is rounded to the nearest
    OutOfBounds outside;
    bool commits;  // whether the saved data is committed after a write
};

// The whole table, in the order of `Option`.
std::span<const OptionRow> optionRows();
const OptionRow& optionRow(Option o);
// Its key text, e.g. "musVolume".
std::string_view optionKey(Option o);
// `value` as the row lets it be stored: within its bounds, whole where it must be.
double boundedOption(Option o, double value);

// Stores one option at once (within its bounds), with the row's commit.
void writeOption(Game& game, Option o, double value);
struct OptionValue {
    Option option;
    double value;
};
// Stores several options of one file in one write, then commits when any of their rows does.
void writeOptions(Game& game, std::span<const OptionValue> values);
// One option as stored, within its bounds; the row's default when the file or the key is
// missing or holds no number.
double readOption(Game& game, Option o);
// The same from a file already open in `files` (the row's file).
double readOpenOption(const SaveFolder& files, Option o);

// The options screens' read on creation: `musVolume`, `soundVolume`, `screenSize` and
// `fullscreen` into the globals; then a commit.
void readOptionsForScreen(Game& game);

// Whether a death shakes the pads: `padRumble` is 1.
bool deathRumbleOn(Game& game);

// `ach1` .. `ach14` from runs.runs section "ach" (default 0 each) into the globals, then a
// commit: start-up and the achievements screen on creation.
void readAchievementFlags(Game& game);

}  // namespace orb
