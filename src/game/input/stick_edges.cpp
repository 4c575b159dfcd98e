#include "game/input/stick_edges.hpp"

#include "game/core/game.hpp"

namespace orb {

namespace {

constexpr double kThreshold = 0.45;  // axis value at which a direction counts as pushed

struct Direction {
    StickFlags GameGlobals::*held;
    StickFlags GameGlobals::*pressed;
    StickFlags GameGlobals::*released;
    bool vertical;
    double sign;  // the pushed side of the axis: -1 negative, +1 positive
};

// "up" follows a positive vertical value (the axis grows downward), "down" a negative one;
// the action mapping swaps them back.
constexpr Direction kDirections[] = {
    {&GameGlobals::stick_left_held, &GameGlobals::stick_left_pressed, &GameGlobals::stick_left_released, false, -1},
    {&GameGlobals::stick_right_held, &GameGlobals::stick_right_pressed, &GameGlobals::stick_right_released, false, 1},
    {&GameGlobals::stick_up_held, &GameGlobals::stick_up_pressed, &GameGlobals::stick_up_released, true, 1},
    {&GameGlobals::stick_down_held, &GameGlobals::stick_down_pressed, &GameGlobals::stick_down_released, true, -1},
};

}  // namespace

void joystickInit(Game& game) {
    GameGlobals& g = game.g;
    g.threshold = kThreshold;
    for (const Direction& d : kDirections) {
        (g.*d.held).fill(0);
        (g.*d.pressed).fill(0);
        (g.*d.released).fill(0);
    }
}

void joystickStep(Game& game, Entity& controller) {
    GameGlobals& g = game.g;
    const double t = g.threshold;
    for (int i = 0; i < kStickControllers; ++i) {
        const PadState& pad = game.input().pad(i);
        const auto slot = std::size_t(i);
        for (const Direction& d : kDirections) {
            const double toward = (d.vertical ? pad.ly : pad.lx) * d.sign;  // >= t means pushed
            double& held = (g.*d.held)[slot];
            if (held == 0 && toward >= t) {
                held = 1, (g.*d.pressed)[slot] = 1, (g.*d.released)[slot] = 0;
                controller.timers[kStickEdgeTimer] = 1;
            } else if (held != 0 && toward < t) {
                held = 0, (g.*d.pressed)[slot] = 0, (g.*d.released)[slot] = 1;
                controller.timers[kStickEdgeTimer] = 1;
            }
        }
    }
}

void joystickClearEdges(Game& game) {
    GameGlobals& g = game.g;
    for (const Direction& d : kDirections) {
        (g.*d.pressed).fill(0);
        (g.*d.released).fill(0);
    }
}

}  // namespace orb
