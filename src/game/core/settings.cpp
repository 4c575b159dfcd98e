#include "game/core/settings.hpp"

#include <array>
#include <cmath>
#include <string>

#include "base/fatal.hpp"
#include "game/core/game.hpp"
#include "game/core/settings_files.hpp"
#include "platform/timer_client.hpp"

namespace orb {

namespace {

constexpr std::string_view kOptionsSection = "options";
constexpr std::string_view kKeysSection = "keyConfig";
constexpr std::string_view kPadSection = "padConfig";
constexpr const char* kAchievementSection = "ach";

constexpr double kMaxScreenSize = 8;
constexpr double kHighestPort = 65535;
constexpr double kLastKeyCode = kKeyCodeCount - 1;
// Ship numbers are checked against the ship table where they are used (shipValueOf); this
// only keeps the number itself within reason.
constexpr double kLargestShipNumber = 1e9;

constexpr OptionRow option(Option o, std::string_view key, double def, double lo, double hi, bool whole,
                           OutOfBounds outside, bool commits) {
    return {o, kOptionsFile, kOptionsSection, key, def, lo, hi, whole, outside, commits};
}
// A flag: 0 or 1; any other value reads as the default.
constexpr OptionRow flag(Option o, std::string_view key, double def, bool commits) {
    return option(o, key, def, 0, 1, true, OutOfBounds::useDefault, commits);
}
// A bound key of keyConfig.cfg: a key code; one that names no key reads as the default. The
// controls page writes the file, all its keys at once, with a commit.
constexpr OptionRow boundKey(Option o, std::string_view key, double def) {
    return {o, kKeysFile, kKeysSection, key, def, 1, kLastKeyCode, true, OutOfBounds::useDefault, true};
}
// An action's second key, where 0 is none.
constexpr OptionRow secondKey(Option o, std::string_view key, double def) {
    return {o, kKeysFile, kKeysSection, key, def, 0, kLastKeyCode, true, OutOfBounds::useDefault, true};
}
// A bound pad button: kUsualPadButton, a button number, or kNoPadButtonStored.
constexpr OptionRow padButton(Option o, std::string_view key) {
    return {o, kKeysFile, kPadSection, key, kUsualPadButton, kUsualPadButton, kNoPadButtonStored, true,
            OutOfBounds::useDefault, true};
}

constexpr auto kOptions = std::to_array<OptionRow>({
    option(Option::musVolume, "musVolume", 0.8, 0, 1, false, OutOfBounds::clamp, true),
    option(Option::soundVolume, "soundVolume", 0.8, 0, 1, false, OutOfBounds::clamp, true),
    // Not committed: the options screen writes it at every step of the row.
    option(Option::screenSize, "screenSize", 4, 1, kMaxScreenSize, true, OutOfBounds::clamp, false),
    flag(Option::fullscreen, "fullscreen", 0, false),
    option(Option::shipSprite, "shipSprite", 73, 0, kLargestShipNumber, false, OutOfBounds::useDefault, true),
    option(Option::pointerSprite, "pointerSprite", 97, 97, 102, true, OutOfBounds::clamp, true),
    flag(Option::mobileOpacity, "mobileOpacity", 1, true),
    // Switched in the middle of a level: a commit there could stall the frame, and the choice is
    // not worth one (it is committed with the next option that is).
    flag(Option::ghost, "ghost", 1, false),
    flag(Option::padRumble, "padRumble", 0, false),
    flag(Option::timerServer, "timerServer", 0, false),
    option(Option::timerPort, "timerPort", kTimerServerPort, 1, kHighestPort, true, OutOfBounds::useDefault, false),
    flag(Option::timerMemoryReading, "timerMemoryReading", 0, false),
    // Frames shown on the display's vertical blank where it offers one at 60 Hz or a whole
    // multiple; 0 keeps the timer. Only read at start-up.
    flag(Option::vsync, "vsync", 1, false),
    // A percent of the normal frame rate; the page offers 100 down to 50 by tens.
    option(Option::gameSpeed, "gameSpeed", 100, 50, 100, true, OutOfBounds::clamp, true),
    flag(Option::infiniteLives, "infiniteLives", 0, true),
    flag(Option::toggleThrust, "toggleThrust", 0, true),
    flag(Option::reduceFlashing, "reduceFlashing", 0, true),
    flag(Option::inputDisplay, "inputDisplay", 0, true),
    boundKey(Option::key_left, "key_left", 37),
    boundKey(Option::key_right, "key_right", 39),
    boundKey(Option::key_up, "key_up", 38),
    boundKey(Option::key_down, "key_down", 40),
    boundKey(Option::key_slowButton, "key_slowButton", 81),
    secondKey(Option::key_left2, "key_left2", 65),
    secondKey(Option::key_right2, "key_right2", 68),
    secondKey(Option::key_up2, "key_up2", 87),
    secondKey(Option::key_down2, "key_down2", 83),
    secondKey(Option::key_slowButton2, "key_slowButton2", 88),
    boundKey(Option::key_thrust, "key_thrust", 38),
    secondKey(Option::key_thrust2, "key_thrust2", 32),
    boundKey(Option::key_pause, "key_pause", 13),
    secondKey(Option::key_pause2, "key_pause2", 0),
    boundKey(Option::key_confirm, "key_confirm", 13),
    secondKey(Option::key_confirm2, "key_confirm2", 32),
    boundKey(Option::key_back, "key_back", 88),
    secondKey(Option::key_back2, "key_back2", 8),
    {Option::customBindings, kKeysFile, kKeysSection, "customBindings", 0, 0, 1, true, OutOfBounds::useDefault, true},
    padButton(Option::pad_thrust, "pad_thrust"),
    padButton(Option::pad_left, "pad_left"),
    padButton(Option::pad_right, "pad_right"),
    padButton(Option::pad_slow, "pad_slow"),
    padButton(Option::pad_pause, "pad_pause"),
    padButton(Option::pad_up, "pad_up"),
    padButton(Option::pad_down, "pad_down"),
    padButton(Option::pad_confirm, "pad_confirm"),
    padButton(Option::pad_back, "pad_back"),
});

constexpr bool rowsInOrder() {
    for (std::size_t i = 0; i < kOptions.size(); ++i)
        if (kOptions[i].option != Option(i) || !(kOptions[i].def >= kOptions[i].lo && kOptions[i].def <= kOptions[i].hi))
            return false;
    return kOptions.back().option == Option::pad_back;
}
static_assert(rowsInOrder(), "one row per Option, in its order, each default within its bounds");

// A file the folder refuses keeps its old content; the values in memory stay as they are.
// True when there was nothing to write or the write reached the disk.
bool closeFile(Game& game) { return game.files().close(); }

}  // namespace

std::span<const OptionRow> optionRows() { return kOptions; }

const OptionRow& optionRow(Option o) {
    const auto i = std::size_t(o);
    if (i >= kOptions.size()) internalError("no option row " + std::to_string(i));
    return kOptions[i];
}

std::string_view optionKey(Option o) { return optionRow(o).key; }

double boundedOption(Option o, double value) {
    const OptionRow& row = optionRow(o);
    if (!std::isfinite(value)) return row.def;
    const bool fits = value >= row.lo && value <= row.hi && (!row.whole || value == std::floor(value));
    if (fits) return value;
    if (row.outside == OutOfBounds::useDefault) return row.def;
    const double v = row.whole ? std::round(value) : value;
    return v < row.lo ? row.lo : v > row.hi ? row.hi : v;
}

void writeOption(Game& game, Option o, double value) {
    const OptionValue one[] = {{o, value}};
    writeOptions(game, one);
}

void writeOptions(Game& game, std::span<const OptionValue> values) {
    if (values.empty()) return;
    const std::string_view file = optionRow(values.front().option).file;
    bool commits = false;
    SaveFolder& f = game.files();
    f.open(std::string(file));
    for (const OptionValue& v : values) {
        const OptionRow& row = optionRow(v.option);
        if (row.file != file) internalError("one write of options spans two files");
        f.write(row.section, row.key, boundedOption(v.option, v.value));
        commits = commits || row.commits;
    }
    if (closeFile(game) && commits) game.console().commitSaveData();
}

double readOpenOption(const SaveFolder& files, Option o) {
    const OptionRow& row = optionRow(o);
    return boundedOption(o, files.read(row.section, row.key, row.def));
}

double readOption(Game& game, Option o) {
    SaveFolder& f = game.files();
    f.open(std::string(optionRow(o).file));
    const double v = readOpenOption(f, o);
    static_cast<void>(closeFile(game));  // only read
    return v;
}

void readOptionsForScreen(Game& game) {
    GameGlobals& g = game.g;
    SaveFolder& f = game.files();
    f.open(kOptionsFile);
    g.musVolume = readOpenOption(f, Option::musVolume);
    g.soundVolume = readOpenOption(f, Option::soundVolume);
    g.screenSize = readOpenOption(f, Option::screenSize);
    g.fullscreen = readOpenOption(f, Option::fullscreen);
    static_cast<void>(closeFile(game));  // only read
    game.console().commitSaveData();
}

bool deathRumbleOn(Game& game) { return readOption(game, Option::padRumble) == 1; }

void readAchievementFlags(Game& game) {
    SaveFolder& f = game.files();
    f.open(kProgressFile);
    for (int n = 1; n <= kAchievementCount; ++n)
        game.g.ach[std::size_t(n - 1)] = f.read(kAchievementSection, achievementFlagName(n), 0);
    static_cast<void>(closeFile(game));  // only read
    game.console().commitSaveData();
}

}  // namespace orb
