#pragma once
// Reads and writes of config.cfg and runs.runs that screens make, each with the commit of
// saved data that follows it. Start-up's own reads are in startup.cpp.
//
// When the saved-data folder cannot be written, the game plays on with the values it holds:
// a changed option or a new flag holds until the game ends and is not on disk at the next
// launch. Nothing is shown for it.
#include <string_view>

namespace orb {

struct Game;

// The keys of config.cfg, section "options".
// `ghost`: whether the personal-best ghost shows in timed single-level attempts (1, the
// default) or not (0); the G key switches it during play.
enum class Option { musVolume, soundVolume, screenSize, fullscreen, shipSprite, pointerSprite, mobileOpacity, ghost };

// Its key text, e.g. "musVolume".
std::string_view optionKey(Option o);

// Stores one option at once. The window size and full screen are not followed by a commit;
// every other option is.
void writeOption(Game& game, Option o, double value);
// One option as stored, or `def` when the file or the key is missing.
double readOption(Game& game, Option o, double def);

// The options screens' read on creation: `musVolume` and `soundVolume` (default 0.8 each),
// `screenSize` (default 4) and `fullscreen` (default 0) into the globals; then a commit.
void readOptionsForScreen(Game& game);

// Whether a death shakes the pads: `padRumble` in config.cfg, section "options", 1 for on;
// off by default and for any other value. No options row sets it: the player edits the file.
bool deathRumbleOn(Game& game);

// `ach1` .. `ach14` from runs.runs section "ach" (default 0 each) into the globals, then a
// commit: start-up and the achievements screen on creation.
void readAchievementFlags(Game& game);

}  // namespace orb
