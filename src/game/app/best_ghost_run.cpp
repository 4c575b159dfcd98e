#include "game/app/best_ghost_run.hpp"

#include <string>

#include "game/app/boot.hpp"
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/core/state_hash.hpp"
#include "game/ship/ship_kinds.hpp"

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
    HiddenRun(Game& live, StoredRunStart start)
        : events_(std::move(start.events)), checkpoints_(std::move(start.checkpoints)), lastFrame_(start.frames) {
        Machine machine;
        machine.audio = &audio_;
        machine.window = &window_;
        machine.store = &store_;
        machine.console = &console_;
        machine.clock = [this] { return std::uint64_t(frames_); };
        GameStart how;
        how.seed = start.seed;
        how.room = start.room;
        how.sets = std::move(start.sets);
        how.alongside = &live;
        std::string error;
        game_ = startGame(gameServices(machine, input_, files_), how, error);
        if (game_) room_ = game_->rt.roomIndex(start.room);
    }
    bool ok() const { return game_ != nullptr; }

    void frame() override {
        if (!game_ || ended_) return;
        // The stored run ends where its file says: nothing is played beyond it, whatever its
        // events would have gone on to do.
        if (frames_ >= lastFrame_) {
            ended_ = true;
            return;
        }
        ++frames_;
        input_.beginFrame();
        playFrame(*game_, frames_, &events_, nullptr);
        checkHash();
    }
    double runClock() const override { return game_ ? game_->g.timeCounter : 0; }
    bool inRoom() const override { return game_ && !ended_ && game_->rt.room() == room_; }
    bool running() const override {
        if (!inRoom()) return false;
        Runtime& rt = game_->rt;
        return rt.exists(shipKinds(*game_).player) || rt.exists(shipKinds(*game_).death);
    }
    bool ship(GhostShip& out) const override {
        if (!inRoom()) return false;
        Runtime& rt = game_->rt;
        const Entity* s = rt.first(shipKinds(*game_).player);
        if (!s) s = rt.first(shipKinds(*game_).player_fade);
        if (!s) return false;
        out = {s->x, s->y, s->angle, s->xscale, s->yscale, s->sprite, s->kind == shipKinds(*game_).player ? 1.0 : s->alpha};
        return true;
    }
    bool diverged() const override { return diverged_; }
    long long framesRun() const override { return frames_; }

private:
    // The stored run's checkpoints, as --verify checks them.
    void checkHash() {
        while (nextCheckpoint_ < checkpoints_.size() && checkpoints_[nextCheckpoint_].frame < frames_) ++nextCheckpoint_;
        if (nextCheckpoint_ >= checkpoints_.size() || checkpoints_[nextCheckpoint_].frame != frames_) return;
        if (stateHash(*game_) != checkpoints_[nextCheckpoint_].hash) diverged_ = true;
        ++nextCheckpoint_;
    }

    InputState input_;
    SilentAudio audio_;
    SaveFolder files_ = SaveFolder::inMemory();
    StoreService store_;      // absent: nothing is reported for the hidden run
    ConsoleService console_;  // nothing committed
    WindowService window_;
    InputScript events_;
    std::vector<ReplayCheckpoint> checkpoints_;
    std::size_t nextCheckpoint_ = 0;
    long long lastFrame_;
    bool ended_ = false;
    bool diverged_ = false;
    std::unique_ptr<Game> game_;
    int room_ = -1;
    long long frames_ = 0;
};

// The personal best of the live game's room, if it is one of a timed attempt of that room; or,
// when the player races an online board's best of the room, that run (checked as it came in,
// game/modes/online_boards.cpp, and read again here as every replay is).
bool readStoredBest(Game& live, StoredRunStart& out) {
    const std::string room = live.rt.currentRoomName();
    std::string error;
    const std::optional<BoardsState::Race>& race = live.online.race;
    auto best = race && race->room == room && race->replay.size() <= kMaxReplayBytes
                    ? parseReplayFile(race->replay, "the board's run", error)
                    : readReplayFile(personalBestReplayPath(live.files().dir(), room), error);
    if (!best || best->room != room || best->mode != GameMode::solo || best->solo != SoloMode::solospeedrun) return false;
    out.room = room;
    out.seed = best->seed;
    out.sets = {{"gameMode", std::string(modeName(best->mode))}, {"soloMode", std::string(modeName(best->solo))}};
    out.sets.insert(out.sets.end(), best->sets.begin(), best->sets.end());
    out.events = std::move(best->script);
    out.checkpoints = std::move(best->hashes);
    out.frames = best->frames;
    return true;
}

}  // namespace

std::unique_ptr<GhostRun> startStoredRun(Game& live, StoredRunStart start) {
    auto run = std::make_unique<HiddenRun>(live, std::move(start));
    // A failed start gives null here, so a caller does not receive a run without a game.
    if (!run->ok()) return nullptr;
    return run;
}

std::unique_ptr<GhostRun> startBestGhost(Game& live) {
    StoredRunStart start;
    if (!readStoredBest(live, start)) return nullptr;
    return startStoredRun(live, std::move(start));
}

}  // namespace orb
