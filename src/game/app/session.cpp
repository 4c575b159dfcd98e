#include "game/app/session.hpp"

#include <optional>

#include "art/sound_bank.hpp"
#include "game/app/boot.hpp"
#include "game/app/command_line.hpp"
#include "game/app/speedrun_link.hpp"
#include "game/core/game.hpp"
#include "game/modes/online_boards.hpp"
#include "platform/atomic_file.hpp"
#include "platform/board_client.hpp"
#include "platform/mixer.hpp"
#include "platform/mixer_audio.hpp"
#include "platform/save_location.hpp"

namespace orb {

namespace {

// The machine of a headless run: our mixer with no device behind it, a window that is never
// shown, and the store and console services that write down their calls for the dump.
struct HeadlessMachine {
    SoundBank bank{true};  // no device: music tracks play as silent loops
    Mixer mixer{[this](int id) { return bank.get(id); }};
    MixerAudio audio{mixer};
    WindowService window;
    StoreService noStore;
    RecordingStore recordingStore;
    RecordingConsole console;
};

// An output named on the command line replaces only a regular file: a device, a pipe or a
// link to one is refused, never turned into a file.
bool canWriteOutput(const std::string& path, const std::string& what, std::string& error) {
    if (specialFileAt(path)) return error = "cannot write " + what + " '" + path + "': not a regular file", false;
    if (!canWriteFileAt(path)) return error = "cannot write " + what + " '" + path + "'", false;
    return true;
}

// The files a run writes at its end are checked before the game starts, so a run that fails
// for an unwritable path has written nothing, not even saved data.
bool outputsWritable(const Options& o, std::string& error) {
    const std::pair<const std::string&, const char*> outputs[] = {
        {o.trace, "trace file"}, {o.dump, "dump file"}, {o.screenshot, "screenshot"}};
    for (const auto& [path, what] : outputs)
        if (!path.empty() && !canWriteOutput(path, what, error)) return false;
    return true;
}

}  // namespace

struct Session::Parts {
    std::unique_ptr<HeadlessMachine> headless;  // only in headless runs; outlives the game
    InputState input;
    std::unique_ptr<SaveFolder> files;
    BoardClient boards;  // outlives the game that calls it; idle until a board is set
    std::optional<InputScript> script;
    std::optional<InputRecorder> recorder;
    std::unique_ptr<Game> game;
    std::unique_ptr<SpeedrunLink> speedrun;  // goes before the game it reads
};

Session::~Session() = default;

Game& Session::game() { return *parts->game; }

std::unique_ptr<Session> Session::prepare(const Options& o, std::string& error) {
    auto s = std::make_unique<Session>();
    s->parts = std::make_unique<Parts>();
    if (!outputsWritable(o, error) || !checkRunOptions(o, s->parts->script, error)) return nullptr;
    if (!o.record.empty()) {
        if (!canWriteOutput(o.record, "the recording", error)) return nullptr;
        s->parts->recorder.emplace();
    }
    s->options_ = o;
    s->saveDir_ = o.saveDir.empty() ? defaultSaveDir() : o.saveDir;
    return s;
}

std::unique_ptr<Session> Session::create(const Options& o, std::string& error, std::span<const RoomRow> rooms) {
    auto s = prepare(o, error);
    if (!s) return nullptr;
    s->rooms_ = rooms;
    auto& m = s->parts->headless = std::make_unique<HeadlessMachine>();
    Machine machine;
    machine.audio = &m->audio;
    machine.window = &m->window;
    machine.store = o.storeRecording ? static_cast<StoreService*>(&m->recordingStore) : &m->noStore;
    machine.console = &m->console;
    Session* self = s.get();
    machine.clock = [self] { return std::uint64_t(self->frames_); };
    if (!s->start(machine, o.seed, error)) return nullptr;
    return s;
}

bool Session::start(const Machine& m, std::uint64_t seed, std::string& error) {
    Parts& p = *parts;
    p.files = std::make_unique<SaveFolder>(saveDir_);
    p.files->setReporter(reportError);
    GameStart start = gameStartOf(options_, seed);
    start.rooms = rooms_;
    p.game = startGame(gameServices(m, p.input, *p.files), start, error);
    if (!p.game) return false;
    p.game->attempt.seed = seed;
    p.game->sv.boards = &p.boards;
    boardsAtStart(*p.game);
    p.speedrun = std::make_unique<SpeedrunLink>(*p.game, options_, !options_.headless);
    return true;
}

void Session::setScript(InputScript script) { parts->script = std::move(script); }

bool Session::frame(const std::function<bool(InputState&)>& poll) {
    Parts& p = *parts;
    p.input.beginFrame();
    if (poll && !poll(p.input)) return false;
    ++frames_;
    playFrame(*p.game, frames_, p.script ? &*p.script : nullptr, p.recorder ? &*p.recorder : nullptr);
    p.speedrun->frame(*p.game);
    boardsAfterFrame(*p.game, options_.headless);
    return true;
}

bool Session::finish(std::string& error) {
    const std::string& path = options_.record;
    if (parts->recorder && !writeFileAtomically(path, parts->recorder->text()))
        return error = "cannot write the recording '" + path + "'", false;
    return true;
}

}  // namespace orb
