#include "art/sound_bank.hpp"

#include <algorithm>
#include <chrono>

#include "art/music_synth.hpp"
#include "art/sound_synth.hpp"

namespace orb {

namespace {

constexpr std::size_t kSilentLoopSamples = kSampleRate;  // one second
constexpr auto kWorkerNap = std::chrono::milliseconds(50);  // how often an idle worker looks at `stop`
// Longest the next track waits for the tracks left behind to be let go (a music fade is 0.5 s).
constexpr auto kMostWaitForLetGo = std::chrono::seconds(3);

// The main levels' tracks in the order a run hears them, then back to the menu.
constexpr int kRunOrder[] = {track::menu, track::level1, track::level3, track::level5,
                             track::level7, track::level9, track::level11, track::menu};

std::shared_ptr<const Pcm> makeTrack(int id) {
    // Tracks run to minutes: 16-bit samples halve what each holds, and they are made so
    // without the float samples ever held whole.
    return std::make_shared<Pcm>(synthesizeCompactMusic(id));
}

}  // namespace

int followingTrack(int t) {
    for (std::size_t i = 0; i + 1 < std::size(kRunOrder); ++i)
        if (kRunOrder[i] == t) return kRunOrder[i + 1];
    return track::menu;
}

void SoundBank::want(int t) {
    // The track heard and the one the player most likely hears next; the menu's is not kept
    // through a level (7 MB): back on the menus it is made again and joins where it has got to.
    std::vector<int> w = {t, followingTrack(t)};
    w.erase(std::unique(w.begin(), w.end()), w.end());
    if (w == wanted_) return;
    wanted_ = std::move(w);
    // Tracks no longer wanted leave the bank; a mixer that still plays one keeps it until then.
    std::erase_if(leftBehind_, [](const std::weak_ptr<const Pcm>& pcm) { return pcm.expired(); });
    for (auto it = made_.begin(); it != made_.end();) {
        if (!isMusicTrack(it->first) || std::find(wanted_.begin(), wanted_.end(), it->first) != wanted_.end()) {
            ++it;
            continue;
        }
        leftBehind_.push_back(it->second);
        it = made_.erase(it);
    }
    leftSince_ = std::chrono::steady_clock::now();
    wake_.notify_all();
}

int SoundBank::nextToMake() {
    for (int t : wanted_) {
        if (made_.count(t)) continue;
        // The track heard is made at once. The one after it waits until the tracks left behind
        // are let go (the old one fades out first), so that their samples and the new ones
        // are not all held at once; a track someone keeps for long is waited for only so long.
        const bool heard = t == wanted_.front();
        const bool stillHeld = std::any_of(leftBehind_.begin(), leftBehind_.end(),
                                           [](const std::weak_ptr<const Pcm>& pcm) { return !pcm.expired(); });
        if (!heard && stillHeld && std::chrono::steady_clock::now() - leftSince_ < kMostWaitForLetGo) return 0;
        return t;
    }
    return 0;
}

std::shared_ptr<const Pcm> SoundBank::get(int id) {
    const bool music = isMusicTrack(id);
    {
        std::lock_guard lock(mutex_);
        if (music && !silentMusic_) want(id);
        auto it = made_.find(id);
        if (it != made_.end()) return it->second;
        if (music && !silentMusic_ && working_) {
            auto pending = std::make_shared<Pcm>();
            pending->pendingLength = musicTrackSamples(id);
            return pending;
        }
    }
    // Made outside the lock; if both threads make the same sound, the first one stored wins
    // (they are identical).
    std::shared_ptr<const Pcm> pcm;
    if (isSoundNumber(id))
        pcm = std::make_shared<Pcm>(synthesizeSound(id));
    else if (music && silentMusic_)
        pcm = std::make_shared<Pcm>(Pcm{std::vector<float>(kSilentLoopSamples, 0.0f), kSampleRate, {}});
    else if (music)
        pcm = makeTrack(id);
    else
        return nullptr;
    std::lock_guard lock(mutex_);
    auto [it, inserted] = made_.try_emplace(id, std::move(pcm));
    return it->second;
}

SoundBank::~SoundBank() {
    if (!worker_.joinable()) return;
    stop_ = true;
    wake_.notify_all();
    worker_.join();
}

void SoundBank::silenceMusic() {
    std::lock_guard lock(mutex_);
    silentMusic_ = true;
    wanted_.clear();
    for (auto it = made_.begin(); it != made_.end();) it = isMusicTrack(it->first) ? made_.erase(it) : std::next(it);
}

void SoundBank::expectWorker() {
    std::lock_guard lock(mutex_);
    working_ = true;
    if (wanted_.empty() && !silentMusic_) want(track::menu);  // the game opens on the menus
}

void SoundBank::startWorker() {
    if (worker_.joinable()) return;
    expectWorker();
    worker_ = std::thread([this] { work(); });
}

void SoundBank::work() {
    for (int id : effectNumbers()) {
        if (stop_) break;
        get(id);
    }
    while (!stop_) {
        int t = 0;
        {
            std::unique_lock lock(mutex_);
            t = nextToMake();
            if (t == 0) {
                wake_.wait_for(lock, kWorkerNap);  // woken when the wanted tracks change
                continue;
            }
        }
        std::shared_ptr<const Pcm> pcm = makeTrack(t);
        std::lock_guard lock(mutex_);
        // Still wanted? A track the player left while it was made is dropped at once.
        if (std::find(wanted_.begin(), wanted_.end(), t) != wanted_.end()) made_.try_emplace(t, std::move(pcm));
    }
}

std::size_t SoundBank::musicBytes() {
    std::lock_guard lock(mutex_);
    std::size_t bytes = 0;
    for (const auto& [id, pcm] : made_)
        if (isMusicTrack(id)) bytes += pcm->samples.size() * sizeof(float) + pcm->compact.size() * sizeof(std::int16_t);
    return bytes;
}

}  // namespace orb
