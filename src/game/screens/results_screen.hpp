#pragma once
// The six result screens: a centred title, five row places of labelled values (labels in a
// left-aligned column, values in a right-aligned column beside them) and a short menu under
// them. The back action does nothing on these screens; only an entry leaves.
#include <string>

#include "game/menus/menu_list.hpp"

namespace orb {

struct Game;

// The screen entity's fields: the menu cursor and actions, and the level label of the
// single-level screens.
struct ResultFields : MenuFields {
    std::string levelString;
    void visit(FieldVisitor& v) override {
        MenuFields::visit(v);
        v.text("levelString", levelString);
    }
};

// Value texts shared by the screens.
std::string wholeNumber(double v);
std::string levelLabel(const std::string& roomName);  // "Level 3", "Secret Level 2" or "Null"
// The share of the eleven main levels won before the run was lost, as "45%".
std::string completionText(double lastLevelPlayed);

// The six result screens, one row each of the table in results_screen.cpp.
void registerResultScreens(Game& game);

}  // namespace orb
