#pragma once
namespace orb {
struct Game;
// Set-up of every level room: fade-in cover, palette, start point.
void levelStart(Game& game);
// The creation steps of a level room: levelStart, then its music.
void levelRoomCreation(Game& game);
void registerLevelStart(Game& game);
}  // namespace orb
