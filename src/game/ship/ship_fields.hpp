#pragma once
// Fields shared by the ship, its explosion and its fading copy: the three kinds turn into
// each other in place, so they keep one record.
#include "engine/entity.hpp"
#include "game/input/input.hpp"

namespace orb {

// The ship's state; dumps show it as the number the rules use.
enum class PlayState { startMode = 0, playMode = 1, gameOver = 2 };

struct ShipFields : FieldsBase {
    PlayState playState = PlayState::startMode;
    double vspd = 0;            // downward fall, px per frame
    double turnSpeedFinal = 0;  // degrees per frame, positive turns left
    double boostAchTimer = 0;   // frames of unbroken thrust
    double timer = 0;           // the explosion's own frame count
    InputActions act;

    void visit(FieldVisitor& v) override {
        double state = double(playState);
        v.real("playState", state);
        v.real("vspd", vspd);
        v.real("turnSpeedFinal", turnSpeedFinal);
        v.real("boostAchTimer", boostAchTimer);
        v.real("timer", timer);
        act.visit(v);
    }
};

}  // namespace orb
