#pragma once
#include <optional>

#include "engine/entity.hpp"
#include "engine/image.hpp"
#include "game/input/input.hpp"

namespace orb {

struct Game;

// The one controller of the game: run clock, view, pause, screenshots, backdrop drift and
// the per-frame calls of the input mapping. It lives from the first room to the end.
struct CameraFields : FieldsBase {
    double view_width = 384, view_height = 216;
    double pauseMpos = 0;
    std::optional<ImageFrame> pauseBG;  // the frozen picture while paused
    double demoTimer = 0;
    double saveFailed = 0;  // 1 while the pause menu says the last SAVE did not reach the disk
    InputActions act;

    void visit(FieldVisitor& v) override {
        v.real("view_width", view_width);
        v.real("view_height", view_height);
        v.real("pauseMpos", pauseMpos);
        double hasBG = pauseBG ? 1 : 0;
        v.real("pauseBG", hasBG);
        v.real("demoTimer", demoTimer);
        v.real("saveFailed", saveFailed);
        act.visit(v);
    }
};

void registerCamera(Game& game);

}  // namespace orb
