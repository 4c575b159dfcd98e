#pragma once
// The gameplay state hash: one 64-bit number for everything that decides how play goes on,
// so two runs that agree on it at a frame are playing the same game. It is the same in every
// build (the numbers are hashed by their bits) and for every seed, since it leaves out what
// only the looks depend on. Written in traces, printed by --hash, checked by replay files.
//
// It covers:
//   - the room (index and frames since it was entered), the frame rate (slow motion), the view;
//   - the globals of the run and of play: the ship, the key bindings, the modes, the run
//     counters (timer, deaths, run clock, slow motion, secret pickups, the gate), the last
//     level played, levelGo, the start point, the pause, targetSlow, the stick threshold and
//     edges;
//   - every entity of the room (persistent ones are the game's furniture, such as the camera
//     and the toast, and are left out), in creation order: kind (by name), position, speed,
//     direction, depth, active, image (by name), frame, scale, angle, tint, opacity, timers and
//     its kind's own fields.
// It leaves out the program's frame count and entity ids (a run replayed from its start gives
// the same hash as the run inside a longer session), settings that only touch the window and
// sound, achievements and other progress, HUD texts and menu backdrops, sound, and the random
// looks: decoration kinds, the angle of kinds whose contact shape ignores it, the frame of
// `frameIsLook` kinds and fields a kind lists as looks. Those looks draw from the one random
// generator, so the seed (and, in a window, the clock the pickups reseed it from) changes
// them and nothing else.
//
// A change that adds a global or field that matters to play adds it here (globals) or to its
// kind's `visit` (fields); hashes stored in tests change with it.
#include <cstdint>
#include <span>
#include <string>

namespace orb {

struct Game;
struct GameGlobals;

// The real globals the hash covers, under their rule names; a replay sets them at its start.
struct PlayGlobal {
    const char* name;
    double GameGlobals::*field;
};
std::span<const PlayGlobal> playGlobals();

std::uint64_t stateHash(Game& game);
// 16 lower-case hex digits.
std::string hashText(std::uint64_t hash);

}  // namespace orb
