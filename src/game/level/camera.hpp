#pragma once
#include "engine/entity.hpp"
#include "game/input/input.hpp"
#include "game/pause/pause_state.hpp"

namespace orb {

struct Game;

// The one controller of the game: run clock, view, pause, screenshots, backdrop drift and
// the per-frame calls of the input mapping. It lives from the first room to the end.
struct CameraFields : FieldsBase {
    double view_width = 384, view_height = 216;
    PauseState pause;
    double demoTimer = 0;
    InputActions act;

    void visit(FieldVisitor& v) override {
        v.real("view_width", view_width);
        v.real("view_height", view_height);
        v.real("pauseMpos", pause.pauseMpos);
        double hasBG = pause.pauseBG ? 1 : 0;
        v.real("pauseBG", hasBG);
        v.real("demoTimer", demoTimer);
        v.real("saveFailed", pause.saveFailed);
        act.visit(v);
    }
};

void registerCamera(Game& game);

}  // namespace orb
