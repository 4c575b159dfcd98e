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
    GameGlobals scratch;
    if (!applyGlobalSets(scratch, o.sets, error)) return fail(error);
    std::optional<InputScript> script;
    if (!o.input.empty()) {
        auto text = readWholeFile(o.input);
        if (!text) return fail("cannot read input script '" + o.input + "'");
        script = InputScript::parse(*text, o.input, error);
        if (!script) return fail(error);
    }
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
    Game game(sv, BuildFlags{}, o.seedGiven ? o.seed : sdl.clockValue());
    if (std::string missing = registerGame(game); !missing.empty()) return fail("internal: unknown kind '" + missing + "'");
    if (!loadRoomLayouts(game, o.roomFiles, error)) return fail(error);
    int target = o.room.empty() ? -1 : game.rt.roomIndex(o.room);
    if (!o.room.empty() && target < 0) return fail("unknown room '" + o.room + "'");
    game.rt.launch(0);
    applyGlobalSets(game.g, o.sets, error);
    if (target >= 0) game.rt.gotoRoom(target);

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
