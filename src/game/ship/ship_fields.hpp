#pragma once
// Fields shared by the ship, its explosion and its fading copy: the three kinds turn into
// each other in place, so they keep one record.
#include "engine/entity.hpp"
#include "game/input/input.hpp"

namespace orb {

constexpr double startMode = 0, playMode = 1, gameOver = 2;  // values of playState

struct ShipFields : FieldsBase {
    double playState = startMode;
    double vspd = 0;            // downward fall, px per frame
    double turnSpeedFinal = 0;  // degrees per frame, positive turns left
    double boostAchTimer = 0;   // frames of unbroken thrust
    double timer = 0;           // the explosion's own frame count
    InputActions act;

    void visit(FieldVisitor& v) override {
        v.real("playState", playState);
        v.real("vspd", vspd);
        v.real("turnSpeedFinal", turnSpeedFinal);
        v.real("boostAchTimer", boostAchTimer);
        v.real("timer", timer);
        act.visit(v);
    }
};

}  // namespace orb
