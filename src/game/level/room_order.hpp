#pragma once
// The room order moved into the room table.
#include "game/core/rooms.hpp"
