#include "game/core/settings.hpp"

#include <array>
#include <string>

#include "game/core/game.hpp"
#include "game/core/settings_files.hpp"

namespace orb {

namespace {

constexpr const char* kOptionsSection = "options";
constexpr const char* kAchievementSection = "ach";

struct OptionRow {
    Option option;
    const char* key;
    bool commits;  // whether the saved data is committed after the write
};

constexpr std::array<OptionRow, 8> kOptions = {{
    {Option::musVolume, "musVolume", true},
    {Option::soundVolume, "soundVolume", true},
    {Option::screenSize, "screenSize", false},
    {Option::fullscreen, "fullscreen", false},
    {Option::shipSprite, "shipSprite", true},
    {Option::pointerSprite, "pointerSprite", true},
    {Option::mobileOpacity, "mobileOpacity", true},
    // Switched in the middle of a level: a commit there could stall the frame, and the choice is
    // not worth one (it is committed with the next option that is).
    {Option::ghost, "ghost", false},
}};

const OptionRow& rowOf(Option o) {
    for (const OptionRow& r : kOptions)
        if (r.option == o) return r;
    return kOptions[0];
}

// A file the folder refuses keeps its old content; the values in memory stay as they are.
// True when there was nothing to write or the write reached the disk.
bool closeFile(Game& game) { return game.files().close(); }

}  // namespace

std::string_view optionKey(Option o) { return rowOf(o).key; }

void writeOption(Game& game, Option o, double value) {
    const OptionRow& row = rowOf(o);
    SaveFolder& f = game.files();
    f.open(kOptionsFile);
    f.write(kOptionsSection, row.key, value);
    if (closeFile(game) && row.commits) game.console().commitSaveData();
}

double readOption(Game& game, Option o, double def) {
    SaveFolder& f = game.files();
    f.open(kOptionsFile);
    const double v = f.read(kOptionsSection, rowOf(o).key, def);
    static_cast<void>(closeFile(game));  // only read
    return v;
}

void readOptionsForScreen(Game& game) {
    GameGlobals& g = game.g;
    SaveFolder& f = game.files();
    f.open(kOptionsFile);
    g.musVolume = f.read(kOptionsSection, "musVolume", 0.8);
    g.soundVolume = f.read(kOptionsSection, "soundVolume", 0.8);
    g.screenSize = f.read(kOptionsSection, "screenSize", 4);
    g.fullscreen = f.read(kOptionsSection, "fullscreen", 0);
    static_cast<void>(closeFile(game));  // only read
    game.console().commitSaveData();
}

bool deathRumbleOn(Game& game) {
    SaveFolder& f = game.files();
    f.open(kOptionsFile);
    const bool on = f.read(kOptionsSection, "padRumble", 0) == 1;
    static_cast<void>(closeFile(game));  // only read
    return on;
}

void readAchievementFlags(Game& game) {
    SaveFolder& f = game.files();
    f.open(kProgressFile);
    for (int n = 1; n <= kAchievementCount; ++n)
        game.g.ach[std::size_t(n - 1)] = f.read(kAchievementSection, achievementFlagName(n), 0);
    static_cast<void>(closeFile(game));  // only read
    game.console().commitSaveData();
}

}  // namespace orb
