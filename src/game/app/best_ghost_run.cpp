#include "game/app/best_ghost_run.hpp"

#include <string>

#include "game/app/boot.hpp"
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "platform/atomic_file.hpp"

namespace orb {

namespace {

// Sound that nobody hears: the hidden run plays none, and no rule reads sound back but the
// engine loop's own restart.
class SilentAudio : public AudioService {
public:
    void play(int, bool) override {}
    void stop(int) override {}
    bool isPlaying(int) const override { return false; }
    void setGain(int, double) override {}
    void fadeGain(int, double, double) override {}
    std::vector<PlayingSound> playing() const override { return {}; }
};

class HiddenRun : public GhostRun {
public:
    HiddenRun(Game& live, StoredRunStart start) : events_(std::move(start.events)) {
        Services sv;
        sv.input = &input_;
        sv.audio = &audio_;
        sv.files = &files_;
        sv.store = &store_;
        sv.console = &console_;
        sv.window = &window_;
        sv.clock = [this] { return std::uint64_t(frames_); };
        game_ = std::make_unique<Game>(sv, live.build, start.seed, live.images);
        game_->canvas.setRasterize(false);  // never shown: its drawing handlers run, no pixels
        if (!registerGame(*game_).empty()) {
            fail();
            return;
        }
        // The live game's layouts, so both fly the same room (a --room-file included).
        for (int r = 0; r < live.rt.roomCount(); ++r)
            if (const RoomLayout* l = live.rt.layout(r)) game_->rt.setLayout(r, *l);
        room_ = game_->rt.roomIndex(start.room);
        if (room_ < 0) {
            fail();
            return;
        }
        game_->rt.launch(0);
        std::string error;
        if (!applyGlobalSets(game_->g, start.sets, error)) {
            fail();
            return;
        }
        game_->rt.gotoRoom(room_);
    }
    bool ok() const { return game_ != nullptr; }

    void frame() override {
        if (!game_) return;
        ++frames_;
        input_.beginFrame();
        events_.apply(frames_, input_);
        game_->rt.runFrame();
    }
    double runClock() const override { return game_ ? game_->g.timeCounter : 0; }
    bool inRoom() const override { return game_ && game_->rt.room() == room_; }
    bool running() const override {
        if (!inRoom()) return false;
        Runtime& rt = game_->rt;
        return rt.exists(game_->k.player) || rt.exists(game_->k.death);
    }
    bool ship(GhostShip& out) const override {
        if (!inRoom()) return false;
        Runtime& rt = game_->rt;
        const Entity* s = rt.first(game_->k.player);
        if (!s) s = rt.first(game_->k.player_fade);
        if (!s) return false;
        out = {s->x, s->y, s->angle, s->xscale, s->yscale, s->sprite, s->kind == game_->k.player ? 1.0 : s->alpha};
        return true;
    }
    long long framesRun() const override { return frames_; }

private:
    void fail() { game_.reset(); }

    InputState input_;
    SilentAudio audio_;
    SaveFolder files_ = SaveFolder::inMemory();
    StoreService store_;      // absent: nothing is reported for the hidden run
    ConsoleService console_;  // nothing committed
    WindowService window_;
    InputScript events_;
    std::unique_ptr<Game> game_;
    int room_ = -1;
    long long frames_ = 0;
};

// Where the stored best of a level is kept, and how it starts again.
bool readStoredBest(Game& live, StoredRunStart& out) {
    const std::string room = live.rt.currentRoomName();
    const std::string path = live.files().dir() + "/best_" + room + ".input";
    auto text = readWholeFile(path);
    if (!text) return false;
    std::string error;
    auto script = InputScript::parse(*text, path, error);
    if (!script) return false;
    out.room = room;
    out.seed = 1;
    out.sets = {{"gameMode", "solo"}, {"soloMode", "solospeedrun"}};
    out.events = std::move(*script);
    return true;
}

}  // namespace

std::unique_ptr<GhostRun> startStoredRun(Game& live, StoredRunStart start) {
    auto run = std::make_unique<HiddenRun>(live, std::move(start));
    if (!run->ok()) return nullptr;
    return run;
}

std::unique_ptr<GhostRun> startBestGhost(Game& live) {
    StoredRunStart start;
    if (!readStoredBest(live, start)) return nullptr;
    return startStoredRun(live, std::move(start));
}

}  // namespace orb
