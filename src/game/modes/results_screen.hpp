#pragma once
// The shared layout of the six result screens: a centred title, five row places of
// labelled values (labels in a left-aligned column, values in a right-aligned column
// beside them) and a short menu under them. The back action does nothing on these screens;
// only an entry leaves.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/menus/menu_list.hpp"

namespace orb {

struct Game;

// The label texts, exactly as the screens show them.
namespace result_label {
constexpr std::string_view kLevel = "LEVEL:   ", kTime = "TIME:   ", kFrames = "FRAMES: ", kDeaths = "DEATHS: ";
constexpr std::string_view kSlowMotion = "SLOW MOTION TIME: ", kCompletion = "COMPLETION:   ", kMode = "MODE:   ";
}  // namespace result_label

constexpr std::string_view kEntryRetry = "RETRY", kEntryBack = "BACK", kEntryLeaderboards = "Leaderboards";
constexpr int kRetryEntry = 0, kBackEntry = 1, kLeaderboardsEntry = 2;

struct ResultRow {
    std::string_view label;  // empty: the row place stays empty
    std::string value;
};
using ResultRows = std::array<ResultRow, 5>;

// The screen entity's fields: the menu cursor and actions, and the level label of the
// single-level screens.
struct ResultFields : MenuFields {
    std::string levelString;
    void visit(FieldVisitor& v) override {
        MenuFields::visit(v);
        v.text("levelString", levelString);
    }
};

// Runs one frame of a result screen (menu actions, drawing, cursor) and returns the entry
// chosen this frame, after sound 27, if any.
std::optional<int> runResultScreen(Game& game, ResultFields& f, std::string_view title, const ResultRows& rows,
                                   std::span<const std::string_view> entries);

// The menu of a screen: RETRY and BACK, and Leaderboards where offered on the Steam build.
std::span<const std::string_view> resultEntries(Game& game, bool leaderboards);

// Value texts shared by the screens.
std::string wholeNumber(double v);
std::string slowMotionTime(Game& game);  // "~" and the short time text of twice slowTimer
std::string levelLabel(const std::string& roomName);  // "Level 3", "Secret Level 2" or "Null"
// Creation of the three single-level screens: cursor on RETRY, the level label fixed from lastLevelName.
void singleLevelResultCreate(Game& game, Entity& e);
// The share of the eleven main levels won before the run was lost, as "45%".
std::string completionText(double lastLevelPlayed);

// RETRY: a fresh run from `room`.
void retryFrom(Game& game, int room);
// RETRY of the single-level screens: a fresh run of the level just won (lastLevelPlayed);
// an index that names no level leads to the level select instead.
void retrySameLevel(Game& game);
// The kind row of a screen whose work is all in its overlay drawing.
void addResultScreenKind(Game& game, const char* name, Handler create, Handler drawOverlay);

// One file per screen.
void registerSoloRunResults(Game& game);
void registerPracticeRunResults(Game& game);
void registerYoloRunResults(Game& game);
void registerSpeedrunResults(Game& game);
void registerCampaignRunEnd(Game& game);
void registerGameOverResults(Game& game);
inline void registerResultScreens(Game& game) {
    registerSoloRunResults(game);
    registerPracticeRunResults(game);
    registerYoloRunResults(game);
    registerSpeedrunResults(game);
    registerCampaignRunEnd(game);
    registerGameOverResults(game);
}

}  // namespace orb
