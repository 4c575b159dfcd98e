#pragma once
// The game's mix plan, measured. Every music track and effect is rendered the way the
// mixer plays it at the default volumes (music and sound both 0.8) and measured as a
// listener hears it (art/loudness.hpp). The bounds below are the plan; docs/AUDIO.md gives
// their reasons. The mix_report tool prints the measures and the audio tests hold them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "art/loudness.hpp"
#include "art/music_synth.hpp"
#include "art/sound_bank.hpp"
#include "art/sound_synth.hpp"
#include "base/sounds.hpp"
#include "platform/mixer.hpp"

namespace orb::mixplan {

constexpr double kDefaultVolume = 0.8;     // musVolume and soundVolume of a first launch
constexpr double kMusicLufs = -20.0;       // every track, integrated, at the default volume
constexpr double kMusicTolerance = 1.0;    // LU either side
constexpr double kEngineUnderMusic = 6.0;  // LU the engine loop stays under the music, at least
// Effects are placed by their loudest 400 ms: this many LU over the music, so each one is
// heard clearly through it without jumping out of the mix.
constexpr double kEffectsOverMusicLow = 2.0;
constexpr double kEffectsOverMusicHigh = 10.0;
constexpr double kCeilingDbtp = -1.0;      // true peak of a busy level's whole mix, and of any sound
constexpr double kDipLu = 15.0;            // a track never sinks this far under its own level …
constexpr double kDipSeconds = 1.0;        // … for longer than this
constexpr double kSeamSeconds = 0.1;       // a loop seam is compared with this much around it
// Music is stereo: above the bass (which stays in the centre, as it should), this share of
// the energy at least is in the side signal (L - R) / 2, so the voices stand apart.
constexpr double kMinStereoShare = 0.02;
constexpr double kSideAboveHz = 250;

struct Measured {
    int id = 0;
    bool music = false;
    bool loop = false;
    loudness::Report report;
    double dipSeconds = 0;    // longest stretch more than kDipLu under its own level
    bool seamSmooth = true;   // loops: no step or bend at the seam beyond the sound's own
    double sideShare = 0;     // energy of (L - R) / 2 against that of the whole
};

inline std::shared_ptr<SoundBank> makeBank() { return std::make_shared<SoundBank>(false); }

inline Mixer makeMixer(const std::shared_ptr<SoundBank>& bank) {
    return Mixer([bank](int id) { return bank->get(id); });
}

// Frames of one play: a loop's lap, or an effect and a silent tail that lets its last
// window end.
inline long framesOf(const std::shared_ptr<SoundBank>& bank, int id, bool loop) {
    const auto pcm = bank->get(id);
    if (!pcm) return 0;
    return long(pcm->size()) + (loop ? 0 : kSampleRate / 2);
}

inline std::vector<float> renderAsPlayed(const std::shared_ptr<SoundBank>& bank, int id, bool loop) {
    Mixer mixer = makeMixer(bank);
    mixer.play(id, loop);
    mixer.setGain(id, kDefaultVolume);
    const long frames = framesOf(bank, id, loop);
    std::vector<float> out(2 * std::size_t(frames), 0.0f);
    mixer.render(out.data(), int(frames));
    return out;
}

// The step and bend (second difference) across a loop's seam, in each channel, against the
// largest of each within kSeamSeconds on either side.
inline bool seamIsSmooth(const std::vector<float>& stereo) {
    const long frames = long(stereo.size() / 2);
    const long window = std::min(frames / 2 - 2, long(kSeamSeconds * kSampleRate));
    if (window < 2) return false;
    for (std::size_t c = 0; c < 2; ++c) {
        auto at = [&](long i) { return double(stereo[2 * std::size_t(((i % frames) + frames) % frames) + c]); };
        auto step = [&](long i) { return std::fabs(at(i) - at(i - 1)); };
        auto bend = [&](long i) { return std::fabs(at(i) - 2.0 * at(i - 1) + at(i - 2)); };
        double nearbyStep = 0, nearbyBend = 0;
        for (long i = -window; i <= window; ++i) {
            if (i == 0 || i == 1) continue;
            nearbyStep = std::max(nearbyStep, step(i));
            nearbyBend = std::max(nearbyBend, bend(i));
        }
        if (step(0) > nearbyStep || std::max(bend(0), bend(1)) > nearbyBend) return false;
    }
    return true;
}

inline double sideShareOf(const std::vector<float>& stereo) {
    double side = 0, all = 0;
    // Two one-pole high-passes per side take the bass out.
    const double a = 1.0 / (1.0 + 2.0 * 3.141592653589793 * kSideAboveHz / kSampleRate);
    double lowL1 = 0, lowL2 = 0, lowR1 = 0, lowR2 = 0;
    for (std::size_t n = 0; n + 1 < stereo.size(); n += 2) {
        lowL1 += (1 - a) * (stereo[n] - lowL1);
        lowR1 += (1 - a) * (stereo[n + 1] - lowR1);
        const double hl = stereo[n] - lowL1, hr = stereo[n + 1] - lowR1;
        lowL2 += (1 - a) * (hl - lowL2);
        lowR2 += (1 - a) * (hr - lowR2);
        const double l = hl - lowL2, r = hr - lowR2;
        side += 0.25 * (l - r) * (l - r);
        all += 0.5 * (l * l + r * r);
    }
    return all > 0 ? side / all : 0;
}

// Measures one play of a sound as rendered: a loop's lap, or an effect and its tail.
inline Measured measureRender(int id, bool music, bool loop, const std::vector<float>& out) {
    Measured m;
    m.id = id;
    m.music = music;
    m.loop = loop;
    m.report = loudness::measure(out, kSampleRate, m.loop);
    if (m.loop) {
        m.dipSeconds = loudness::longestDip(m.report.momentary, m.report.integrated, kDipLu, true);
        m.seamSmooth = seamIsSmooth(out);
    }
    m.sideShare = sideShareOf(out);
    return m;
}

inline Measured measureSound(const std::shared_ptr<SoundBank>& bank, int id) {
    const bool music = isMusicTrack(id);
    const bool loop = music || id == snd::engine;
    return measureRender(id, music, loop, renderAsPlayed(bank, id, loop));
}

// The plan's verdict on one sound: "" inside it, else what lies outside, comma-separated.
inline std::string verdict(const Measured& m) {
    std::string out;
    auto fail = [&](const char* what) { out += out.empty() ? what : std::string(", ") + what; };
    if (m.report.truePeak > kCeilingDbtp) fail("true peak");
    if (m.music) {
        if (std::fabs(m.report.integrated - kMusicLufs) > kMusicTolerance) fail("level");
        if (m.dipSeconds > kDipSeconds) fail("quiet stretch");
        if (!m.seamSmooth) fail("seam");
        if (m.sideShare < kMinStereoShare) fail("not stereo");
        return out;
    }
    if (m.sideShare != 0) fail("not centred");
    if (m.loop) {
        if (m.report.integrated > kMusicLufs - kEngineUnderMusic) fail("over the music");
        if (!m.seamSmooth) fail("seam");
    } else if (m.report.momentaryMax < kMusicLufs + kEffectsOverMusicLow ||
               m.report.momentaryMax > kMusicLufs + kEffectsOverMusicHigh) {
        fail("outside the effects' band");
    }
    return out;
}

// Every effect number, then every track number, in order.
inline std::vector<int> everySound() {
    std::vector<int> ids = effectNumbers();
    for (int id : musicTrackNumbers()) ids.push_back(id);
    return ids;
}

// A busy stretch of a level over `track`, from its loudest moment on: the engine held, six
// pickups in quick succession, slow motion, a secret pickup, an achievement toast and at the
// end a crash, all at the default volumes. Returns the mixed output.
inline std::vector<float> renderBusyLevel(const std::shared_ptr<SoundBank>& bank, int track, const Measured& measured) {
    struct Cue {
        double at;  // seconds into the stretch
        int id;
    };
    static const std::vector<Cue> cues = {
        {0.00, snd::pickup1}, {0.20, snd::slowMotion}, {0.35, snd::pickup2}, {0.70, snd::pickup3},
        {1.00, snd::secretPickup}, {1.05, snd::pickup4}, {1.20, snd::achievementToast}, {1.40, snd::pickup5},
        {1.75, snd::pickup6}, {2.00, snd::destroyed},
    };
    constexpr double kStretchSeconds = 3.5;
    constexpr double kLeadIn = 0.5;  // seconds before the loudest window that the stretch opens
    // The track starts where the stretch opens: a copy turned round to that frame, so the
    // mixer need not play its way there.
    const auto& moments = measured.report.momentary;
    const auto loudest = std::max_element(moments.begin(), moments.end()) - moments.begin();
    const double start = std::max(0.0, double(loudest) * loudness::kHopSeconds - kLeadIn);
    auto turned = std::make_shared<Pcm>(*bank->get(track));
    const auto shift = std::ptrdiff_t(std::min(turned->size(), std::size_t(start * kSampleRate)) * std::size_t(turned->channels));
    auto turn = [shift](auto& v) {
        if (!v.empty()) std::rotate(v.begin(), v.begin() + shift, v.end());
    };
    turn(turned->samples);
    turn(turned->compact);
    Mixer mixer([bank, track, turned](int id) { return id == track ? std::shared_ptr<const Pcm>(turned) : bank->get(id); });
    mixer.play(track, true);
    mixer.setGain(track, kDefaultVolume);
    mixer.play(snd::engine, true);
    mixer.setGain(snd::engine, kDefaultVolume);
    std::vector<float> out;
    int frame = 0;
    const int total = int(kStretchSeconds * kSampleRate);
    for (std::size_t next = 0; frame < total;) {
        const int cueFrame = next < cues.size() ? int(cues[next].at * kSampleRate) : total;
        const int frames = std::min(cueFrame, total) - frame;
        if (frames > 0) {
            std::vector<float> block(2 * std::size_t(frames));
            mixer.render(block.data(), frames);
            out.insert(out.end(), block.begin(), block.end());
            frame += frames;
        }
        if (next < cues.size() && frame >= cueFrame) {
            mixer.play(cues[next].id, false);
            mixer.setGain(cues[next].id, kDefaultVolume);
            ++next;
        }
    }
    return out;
}

// How often the mixer's limiter has to act when one effect plays over a track with the
// engine held: the effect is laid over the track every 50 ms in turn and the plain sum's
// peak compared with the limiter's ceiling.
struct LimiterUse {
    double share = 0;      // of the placements that reach the ceiling
    double meanDb = 0;     // the turn-down they need, on average
    double worstDb = 0;
};

inline LimiterUse limiterUseOver(const std::vector<float>& music, const std::vector<float>& effect,
                                 const std::vector<float>& engine) {
    constexpr double kCeiling = 0.82;  // the mixer's (platform/mixer.cpp)
    constexpr long kPlacementStep = kSampleRate / 20;
    LimiterUse use;
    const long frames = long(music.size() / 2), effectFrames = long(effect.size() / 2), engineFrames = long(engine.size() / 2);
    if (engineFrames == 0) return use;
    long placements = 0, over = 0;
    double sumDb = 0;
    for (long start = 0; start + effectFrames < frames; start += kPlacementStep) {
        double peak = 0;
        for (long n = 0; n < effectFrames; ++n)
            for (std::size_t c = 0; c < 2; ++c) {
                const std::size_t at = 2 * std::size_t(start + n) + c;
                const double v = double(music[at]) + effect[2 * std::size_t(n) + c] +
                                 engine[2 * std::size_t((start + n) % engineFrames) + c];
                peak = std::max(peak, std::fabs(v));
            }
        ++placements;
        if (peak <= kCeiling) continue;
        const double db = loudness::toDb(peak / kCeiling);
        ++over;
        sumDb += db;
        use.worstDb = std::max(use.worstDb, db);
    }
    if (placements) use.share = double(over) / double(placements);
    if (over) use.meanDb = sumDb / double(over);
    return use;
}

}  // namespace orb::mixplan
