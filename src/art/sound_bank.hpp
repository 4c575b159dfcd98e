#pragma once
// Synthesized sounds and tracks by number, made on first use. Effects are kept once made.
// Music tracks take megabytes each, so a bank that plays them for real keeps only the ones
// the player hears or is about to: the track asked for last and the one that usually follows
// it (the next level's, or the menu's after the last level, a special one or the menus'
// first level). A worker thread makes them ahead (startWorker()), so
// a track switch never waits for synthesis: a track that is not ready yet is given as
// silence of its full length, and the mixer takes its samples once they are made.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/pcm.hpp"

namespace orb {

// Safe to use from two threads: the windowed game's worker makes sounds while the game
// thread asks for them. A made sound never changes; whoever holds it keeps it alive.
class SoundBank {
public:
    // Runs without a sound device hear nothing, so they may take music tracks as silent
    // loops: what plays, at what gain and looping shows the same, at a fraction of the work.
    // Effects are always made for real, since their length decides when they end.
    explicit SoundBank(bool silentMusic = false) : silentMusic_(silentMusic) {}
    ~SoundBank();  // stops the worker after the sound it is making
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;
    // nullptr for a number that names no sound or track. Without a worker a track is made
    // here and now; with one, a track not made yet comes back as silence of its length.
    std::shared_ptr<const Pcm> get(int id);
    // From now on music tracks are silent loops, as for a bank made with silentMusic; for a
    // game that found no sound device. Called before the worker starts or any track is asked for.
    void silenceMusic();
    // From now on a track not made yet comes back as silence of its length, for a worker
    // started a little later (startWorker) to make: the game never waits for a track.
    void expectWorker();
    // Starts the worker: it makes every effect, then the tracks the bank wants as they change.
    void startWorker();
    // Bytes of music samples the bank holds now.
    std::size_t musicBytes();

private:
    void want(int track);  // under the lock
    int nextToMake();      // under the lock; 0 when every wanted track is made
    void work();
    bool silentMusic_;  // under the lock once the worker runs
    bool working_ = false;
    std::atomic<bool> stop_{false};
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<int, std::shared_ptr<const Pcm>> made_;
    std::vector<int> wanted_;  // tracks to keep, the most urgent first
    std::vector<std::weak_ptr<const Pcm>> leftBehind_;  // tracks no longer wanted, maybe still played
    std::chrono::steady_clock::time_point leftSince_;   // when the wanted tracks last changed
};

// The track a player usually hears after `track`: the next level's, or the menu's.
int followingTrack(int track);

}  // namespace orb
