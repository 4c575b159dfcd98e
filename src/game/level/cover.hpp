#pragma once
namespace orb {
// The full-screen cover of the fade-in and the win fade reaches past the screen edges.
constexpr double kCoverMargin = 8;  // px
}  // namespace orb
