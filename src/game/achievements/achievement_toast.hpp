#pragma once
#include <string>

#include "engine/entity.hpp"

namespace orb {

struct Game;

// The banner that announces an achievement: it rises from the bottom edge, two flashes sweep
// across it, and it sinks away again. It outlives room changes, so a toast raised at a level
// end is seen on the next screen.
struct AchievementToastFields : FieldsBase {
    std::string stringAch;
    double xPos = 0, yPos = 0, frameCount = 0, flashxPos = 0, flash2xPos = 0;

    void visit(FieldVisitor& v) override {
        v.text("stringAch", stringAch);
        v.real("xPos", xPos);
        v.real("yPos", yPos);
        v.real("frameCount", frameCount);
        v.real("flashxPos", flashxPos);
        v.real("flash2xPos", flash2xPos);
    }
};

void registerAchievementToast(Game& game);
// Raises a toast showing what `achievementToastString` holds now.
void showAchievementToast(Game& game);

}  // namespace orb
