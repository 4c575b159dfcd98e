#include "windowed_run.hpp"

#include <cstdio>
#include <atomic>
#include <optional>
#include <thread>

#include "art/sound_bank.hpp"
#include "game/app/boot.hpp"
#include "game/core/game.hpp"
#include "platform/atomic_file.hpp"
#include "platform/input_script.hpp"
#include "platform/save_location.hpp"
#include "platform/sdl_backend.hpp"

namespace orb {

namespace {
int fail(const std::string& error) {
    reportError(error);
    return 2;
}
}  // namespace

int runWindowed(const Options& o) {
    std::string error;
    std::optional<InputScript> script;
    if (!checkRunOptions(o, script, error)) return fail(error);
    if (!o.record.empty() && !canWriteFileAt(o.record)) return fail("cannot write the recording '" + o.record + "'");
    const std::string saveDir = o.saveDir.empty() ? defaultSaveDir() : o.saveDir;
    SoundBank bank;
    SdlBackend sdl;
    if (!sdl.open([&bank](int id) { return bank.get(id); }, saveDir, error)) return fail(error);
    // Every sound and track is made in the background, so no room change waits for music.
    std::atomic<bool> stopWarmUp{false};
    std::thread warmUp([&bank, &stopWarmUp] { bank.makeAll(stopWarmUp); });
    struct JoinAtExit {
        std::atomic<bool>& stop;
        std::thread& t;
        ~JoinAtExit() {
            stop = true;
            t.join();
        }
    } joinAtExit{stopWarmUp, warmUp};
    InputState input;
    SaveFolder files(saveDir);
    StoreService store;      // no store service in this build
    ConsoleService console;  // nor a console one
    Services sv;
    sv.input = &input;
    sv.audio = &sdl.audio();
    sv.files = &files;
    sv.store = &store;
    sv.console = &console;
    sv.window = &sdl.window();
    sv.clock = [&sdl] { return sdl.clockValue(); };
    std::unique_ptr<Game> started = startGame(sv, o, o.seedGiven ? o.seed : sdl.clockValue(), error);
    if (!started) return fail(error);
    Game& game = *started;

    InputRecorder recorder;
    for (long long frame = 1;; ++frame) {
        input.beginFrame();
        if (!sdl.poll(input)) break;
        if (script) script->apply(frame, input);
        if (!o.record.empty()) recorder.frame(frame, input);
        game.rt.runFrame();
        sdl.present(game.canvas.pixels());
        if (game.window().quitRequested()) break;
        sdl.pace(game.rt.fps());
    }
    if (!o.record.empty() && !writeFileAtomically(o.record, recorder.text()))
        return fail("cannot write the recording '" + o.record + "'");
    return 0;
}

}  // namespace orb
