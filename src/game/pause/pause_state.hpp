#pragma once
// The pause's own state: the cursor, the frozen picture and the failed-save note. The
// controller holds it (it outlives every room) and hands it to the pause each frame.
#include <optional>

#include "base/image.hpp"

namespace orb {

struct PauseState {
    double pauseMpos = 0;
    std::optional<ImageFrame> pauseBG;  // the frozen picture while paused
    double saveFailed = 0;              // 1 while the menu says the last SAVE did not reach the disk
};

}  // namespace orb
