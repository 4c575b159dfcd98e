#pragma once
// The ghost's hidden run: a second, complete game that plays the stored best of a level from
// its own input, in lockstep with the live attempt. It shares nothing with the live game but
// the images (which never change during a level): its own runtime, globals, random generator,
// input and saved data in memory, no sound, no store. The live game only reads where its ship is.
#include <cstdint>
#include <functional>
#include <memory>

#include "base/image.hpp"

namespace orb {

struct Game;

// Where the hidden run's ship is, as drawn.
struct GhostShip {
    double x = 0, y = 0, angle = 0, xscale = 1, yscale = 1;
    const Image* sprite = nullptr;
    double alpha = 1;  // its own opacity: the won ship fades out as the live one does
};

class GhostRun {
public:
    virtual ~GhostRun() = default;
    // One frame of the stored run.
    virtual void frame() = 0;
    // Its run clock (frames since its first thrust, paused frames not counted).
    virtual double runClock() const = 0;
    // True while its ship flies or waits in the level; false once it has won, or left the room.
    virtual bool running() const = 0;
    // True while the hidden run is still in the level's room.
    virtual bool inRoom() const = 0;
    // Its ship when one is to be drawn (none while it explodes, or once it has left the room).
    virtual bool ship(GhostShip& out) const = 0;
    // True once its state has been found to differ from what the stored run recorded (a best
    // kept by a game that played otherwise): it is no longer that run.
    virtual bool diverged() const = 0;
    // Frames it has run (its own frame count, start-up included).
    virtual long long framesRun() const = 0;
};

// Starts the hidden run of the stored best for the live game's present room, or gives null
// when there is none (no best kept, an unreadable file, a best of another room).
using GhostMaker = std::function<std::unique_ptr<GhostRun>(Game& live)>;

}  // namespace orb
