#pragma once
// GameGlobals: the one record of state that outlives a single entity, alive from launch
// to exit. Every field carries its rule name; numbers are 64-bit reals throughout.
#include <array>
#include <string>

#include "game/core/game_modes.hpp"
#include "game/core/bindings.hpp"
#include "platform/splitter_block.hpp"

namespace orb {

constexpr int kStickControllers = 4;
constexpr int kAchievementCount = 14;

// The build kinds GameGlobals::platform tells apart.
constexpr int kSwitchBuild = 0, kSteamBuild = 1;
using StickFlags = std::array<double, kStickControllers>;

struct GameGlobals {
    // Build flags (set by startup from the build settings).
    double platform = 0, mobile = 0, demo = 0;
    // Settings.
    double musVolume = 0, soundVolume = 0, sfxEnable = 0, musEnable = 0;
    double screenSize = 0, fullscreen = 0, mobileOpacity = 0;
    double shipSprite = 0, pointerSprite = 0;
    double key_left = 0, key_right = 0, key_up = 0, key_down = 0, key_slowButton = 0;
    // The player's controls as the controls page keeps them, not rule fields (never dumped):
    // the five keys above mirror their first slots.
    Bindings bindings;
    // Where the controls page goes back to (a room index): the settings page or the controls
    // screen it was opened from. Not a rule field (never dumped).
    int controlsSetupReturn = 0;
    // Achievement flags ach1 .. ach14 (index 0 is ach1).
    std::array<double, kAchievementCount> ach{};
    // Run state.
    GameMode gameMode = GameMode::arcade;
    SoloMode soloMode = SoloMode::practice;
    double timer = 0, deaths = 0, timeCounter = 0;
    std::string timeDisp;
    double slowTimer = 0, secretCollectibles = 0, gateLive = 0;
    double lastLevelPlayed = 0;
    std::string lastLevelName;
    double levelGo = 0;
    // Level and presentation state.
    double startX = 0, startY = 0, solidColor = 0;
    double pause = 0, pauseTimer = 0, hideHud = 0;
    std::string achievementToastString;
    double songPlaying = 0, targetSlow = 0;
    double menubg1x = 0, menubg2x = 0, menubg3x = 0, menubg1y = 0, menubg2y = 0, menubg3y = 0;
    // Presentation cache, not a rule field (never dumped): the level-select previews have
    // been drawn from the level layouts.
    bool levelPreviewsDrawn = false;
    // Presentation cache, not rule fields (never dumped): the run clock and the deaths as the
    // level room was entered, so the level-won card shows the level's own share of a full run.
    double levelEntryTime = 0, levelEntryDeaths = 0;
    // For speedrun timers, not rule fields (never dumped): level ends since launch, whether
    // the run reached its result screen (runStart clears it), and the block auto splitters
    // read out of memory (game/app/speedrun_link).
    long long levelEnds = 0;
    bool runFinished = false;
    SplitterBlock splitterBlock;
    // Stick edge detection, per controller.
    double threshold = 0;
    StickFlags stick_left_held{}, stick_left_pressed{}, stick_left_released{};
    StickFlags stick_right_held{}, stick_right_pressed{}, stick_right_released{};
    StickFlags stick_up_held{}, stick_up_pressed{}, stick_up_released{};
    StickFlags stick_down_held{}, stick_down_pressed{}, stick_down_released{};
};

// Visits every field under its rule name (state dumps and --set use this one table).
class GlobalsVisitor {
public:
    virtual ~GlobalsVisitor() = default;
    virtual void real(const char* name, double& v) = 0;
    virtual void text(const char* name, std::string& v) = 0;
    virtual void flags(const char* name, StickFlags& v) = 0;
    // Mode fields, shown and set by their rule names.
    virtual void mode(const char* name, GameMode& v) = 0;
    virtual void mode(const char* name, SoloMode& v) = 0;
};
void visitGlobals(GameGlobals& g, GlobalsVisitor& v);
// "ach1" .. "ach14": the rule name of achievement flag n, also its key in runs.runs.
std::string achievementFlagName(int n);

}  // namespace orb
