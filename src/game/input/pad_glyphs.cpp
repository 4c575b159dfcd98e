#include "game/input/pad_glyphs.hpp"

#include <array>
#include <string_view>

#include "game/core/bindings.hpp"
#include "platform/input_state.hpp"

namespace orb {

namespace {

constexpr std::array<std::string_view, kPadButtonCount> kGeneric = {
    "A", "B", "X", "Y", "LB", "RB", "LT", "RT", "Back", "Start", "D-Up", "D-Down", "D-Left", "D-Right"};

}  // namespace

std::string padButtonLabel(const Game&, int button) {
    if (button < 0 || button >= kPadButtonCount) return "-";
    return std::string(kGeneric[std::size_t(button)]);
}

}  // namespace orb
