#include "game/app/headless_run.hpp"

#include <cstdio>
#include <fstream>

#include "art/sound_bank.hpp"
#include "game/app/boot.hpp"
#include "game/core/game.hpp"
#include "game/app/state_dump.hpp"
#include "platform/atomic_file.hpp"
#include "platform/input_script.hpp"
#include "platform/mixer.hpp"
#include "platform/mixer_audio.hpp"
#include "platform/png_file.hpp"
#include "platform/save_location.hpp"

namespace orb {

namespace {
constexpr int kFramesDrawnForScreenshot = 2;  // the pause backdrop copies the frame before
}

struct Session::Parts {
    SoundBank bank{true};  // no device: music tracks play as silent loops
    Mixer mixer{[this](int id) { return bank.get(id); }};
    MixerAudio audio{mixer};
    InputState input;
    std::unique_ptr<SaveFolder> files;
    StoreService noStore;
    RecordingStore recordingStore;
    RecordingConsole console;
    WindowService window;
    std::optional<InputScript> script;
    std::unique_ptr<Game> game;
};

Session::~Session() = default;

Game& Session::game() { return *parts->game; }

std::unique_ptr<Session> Session::create(const Options& o, std::string& error) {
    // Check everything that can be wrong before the game writes a file.
    auto s = std::make_unique<Session>();
    s->parts = std::make_unique<Parts>();
    Parts& p = *s->parts;
    if (!checkRunOptions(o, p.script, error)) return nullptr;
    p.files = std::make_unique<SaveFolder>(o.saveDir.empty() ? defaultSaveDir() : o.saveDir);
    Services sv;
    sv.input = &p.input;
    sv.audio = &p.audio;
    sv.files = p.files.get();
    sv.store = o.storeRecording ? static_cast<StoreService*>(&p.recordingStore) : &p.noStore;
    sv.console = &p.console;
    sv.window = &p.window;
    Session* self = s.get();
    sv.clock = [self] { return std::uint64_t(self->frames_); };
    p.game = startGame(sv, o, o.seed, error);
    if (!p.game) return nullptr;
    return s;
}

void Session::setScript(InputScript script) { parts->script = std::move(script); }

void Session::frame() {
    Parts& p = *parts;
    ++frames_;
    p.input.beginFrame();
    if (p.script) p.script->apply(frames_, p.input);
    p.game->rt.runFrame();
    p.audio.advanceFrame(p.game->rt.fps());
}

namespace {

// The files the run writes at its end are checked before the game starts, so a run that fails
// for an unwritable path has written nothing, not even saved data.
bool outputsWritable(const Options& o, std::string& error) {
    const std::pair<const std::string&, const char*> outputs[] = {
        {o.trace, "trace file"}, {o.dump, "dump file"}, {o.screenshot, "screenshot"}};
    for (const auto& [path, what] : outputs) {
        if (!path.empty() && !canWriteFileAt(path)) {
            error = std::string("cannot write ") + what + " '" + path + "'";
            return false;
        }
    }
    return true;
}

}  // namespace

int runHeadless(const Options& o) {
    std::string error;
    if (!outputsWritable(o, error)) {
        reportError(error);
        return 2;
    }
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
    game.canvas.setRasterize(false);
    for (long long f = 1; f <= o.frames; ++f) {
        if (!o.screenshot.empty() && f > o.frames - kFramesDrawnForScreenshot) game.canvas.setRasterize(true);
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
    return 0;
}

}  // namespace orb
