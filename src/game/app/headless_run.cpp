#include "game/app/headless_run.hpp"

#include <cstdio>
#include <fstream>

#include "game/app/session.hpp"
#include "game/app/state_dump.hpp"
#include "game/core/game.hpp"
#include "game/core/state_hash.hpp"
#include "platform/atomic_file.hpp"
#include "platform/png_file.hpp"

namespace orb {

int runHeadless(const Options& o) {
    std::string error;
    auto session = Session::create(o, error);
    if (!session) {
        reportError(error);
        return 2;
    }
    Game& game = session->game();
    std::ofstream trace;
    if (!o.trace.empty()) {
        trace.open(o.trace, std::ios::binary | std::ios::trunc);
        if (!trace) {
            reportError("cannot write trace file '" + o.trace + "'");
            return 2;
        }
    }
    // Pixels are worked only when a screenshot is asked for, and then on every frame: the
    // pause keeps the picture of the frame it froze, and a run that quits early must show
    // its last frame, so the shot is exactly what a player would have seen.
    game.canvas.setRasterize(!o.screenshot.empty());
    for (long long f = 1; f <= o.frames; ++f) {
        session->frame();
        if (trace) trace << stateDump(game) << '\n';
        if (game.window().quitRequested()) break;  // the program ends where the player quit
    }
    if (!o.trace.empty()) {
        trace.close();
        if (trace.fail()) {
            reportError("cannot write trace file '" + o.trace + "'");
            return 2;
        }
    }
    if (!o.dump.empty() && !writeFileAtomically(o.dump, stateDump(game) + "\n")) {
        reportError("cannot write dump file '" + o.dump + "'");
        return 2;
    }
    if (!o.screenshot.empty() &&
        !writePng(o.screenshot, kScreenWidth, kScreenHeight, game.canvas.pixels())) {
        reportError("cannot write screenshot '" + o.screenshot + "'");
        return 2;
    }
    if (o.printHash) std::printf("%s\n", hashText(stateHash(game)).c_str());
    return 0;
}

}  // namespace orb
