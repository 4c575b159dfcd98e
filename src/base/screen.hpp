#pragma once
// The game's screen: one 384 x 216 canvas, shown by the window at a whole-number scale.
namespace orb {
constexpr int kScreenWidth = 384;
constexpr int kScreenHeight = 216;
}  // namespace orb
