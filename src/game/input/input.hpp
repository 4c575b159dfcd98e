#pragma once
// Action mapping: keyboard, gamepads 0 and 1 and the stick edge flags turned into named
// true/false actions. Game logic reads only these.
#include "engine/entity.hpp"

namespace orb {

struct Game;

// The action fields of an entity that calls `input` or `input_menus`.
struct InputActions {
    bool btnThrust = false, btnThrust_pressed = false, btnThrust_released = false;
    bool key_left = false, key_right = false, key_up = false, key_down = false;
    bool key_left_pressed = false, key_right_pressed = false, key_up_pressed = false, key_down_pressed = false;
    bool key_left_released = false, key_right_released = false, key_up_released = false, key_down_released = false;
    bool key_slow = false, key_slow_pressed = false, key_slow_released = false;
    bool key_start = false, key_start_pressed = false, key_start_released = false;
    bool key_select = false, key_select_pressed = false, key_select_released = false;
    bool key_menuSelect = false, key_menuBack = false;

    void visit(FieldVisitor& v);
};

// Sets all 26 flight actions.
void input(Game& game, InputActions& a);
// Sets the 16 menu actions; leaves thrust, held directions and slow alone.
void input_menus(Game& game, InputActions& a);

}  // namespace orb
