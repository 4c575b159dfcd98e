#pragma once
namespace orb {
struct Game;
// `showControls`: the controls picture for the build kind, shown after loading and from the
// options; a thrust press from the sixth frame on leaves it.
void registerShowControls(Game& game);
}  // namespace orb
