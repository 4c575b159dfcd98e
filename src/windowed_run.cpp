#include "windowed_run.hpp"

#include "art/sound_bank.hpp"
#include "game/app/session.hpp"
#include "game/core/game.hpp"
#include "platform/sdl_backend.hpp"

namespace orb {

namespace {

int fail(const std::string& error) {
    reportError(error);
    return 2;
}

// The machine of a windowed run: the SDL window and sound device, the sounds and the tracks
// the player is about to hear made in the background (so no room change waits for music),
// and no store or console service.
class SdlMachine {
    SoundBank bank_;  // before the device whose callback reads it
public:
    bool open(const std::string& saveDir, std::string& error) {
        if (!sdl.open([this](int id) { return bank_.get(id); }, saveDir, error)) return false;
        // Nobody hears the music without a sound device: tracks play as silent loops, as
        // headless, instead of being made for nothing.
        if (!sdl.hasSoundDevice()) bank_.silenceMusic();
        bank_.expectWorker();
        return true;
    }
    // Once the first frame is on the screen: sounds are made in the background from then on
    // (start-up does not share the processor with them; an effect asked for before is made
    // when asked, a track is silent until made), and the gamepads are looked for.
    void firstFrameShown() {
        bank_.startWorker();
        sdl.openGamepads();
    }
    Machine services() {
        return {&sdl.audio(), &sdl.window(), &store_, &console_, [this] { return sdl.clockValue(); }};
    }
    SdlBackend sdl;

private:
    StoreService store_;
    ConsoleService console_;
};

}  // namespace

int runWindowed(const Options& o) {
    std::string error;
    SdlMachine machine;  // declared first: the game it serves goes before it
    auto session = Session::prepare(o, error);
    if (!session || !machine.open(session->saveDir(), error)) return fail(error);
    if (!session->start(machine.services(), o.seedGiven ? o.seed : machine.sdl.clockValue(), error)) return fail(error);
    SdlBackend& sdl = machine.sdl;
    Game& game = session->game();
    bool shown = false;
    while (session->frame([&sdl](InputState& input) { return sdl.poll(input); })) {
        sdl.present(game.canvas.pixels());
        if (!shown) machine.firstFrameShown(), shown = true;
        if (game.window().quitRequested()) break;
        sdl.pace(game.rt.fps());
    }
    return session->finish(error) ? 0 : fail(error);
}

}  // namespace orb
