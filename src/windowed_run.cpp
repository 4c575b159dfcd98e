#include "windowed_run.hpp"

#include <atomic>
#include <thread>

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

// The machine of a windowed run: the SDL window and sound device, every sound and track made
// in the background (so no room change waits for music), and no store or console service.
class SdlMachine {
    SoundBank bank_;  // before the device whose callback reads it
public:
    ~SdlMachine() {
        if (!warmUp_.joinable()) return;
        stopWarmUp_ = true;
        warmUp_.join();
    }
    bool open(const std::string& saveDir, std::string& error) {
        if (!sdl.open([this](int id) { return bank_.get(id); }, saveDir, error)) return false;
        warmUp_ = std::thread([this] { bank_.makeAll(stopWarmUp_); });
        return true;
    }
    Machine services() {
        return {&sdl.audio(), &sdl.window(), &store_, &console_, [this] { return sdl.clockValue(); }};
    }
    SdlBackend sdl;

private:
    StoreService store_;
    ConsoleService console_;
    std::atomic<bool> stopWarmUp_{false};
    std::thread warmUp_;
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
    while (session->frame([&sdl](InputState& input) { return sdl.poll(input); })) {
        sdl.present(game.canvas.pixels());
        if (game.window().quitRequested()) break;
        sdl.pace(game.rt.fps());
    }
    return session->finish(error) ? 0 : fail(error);
}

}  // namespace orb
