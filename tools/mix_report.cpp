// Measures the game's mix: every music track and effect rendered the way the mixer plays it
// at the default volumes, and a busy stretch of a level over every track.
//   mix_report [--wav FOLDER]
// Prints per sound its integrated loudness (LUFS), loudest 400 ms (LUFS), true peak (dBTP),
// loudness range (LU), for loops the longest stretch 15 LU under its own level and whether
// the seam is smooth, and the side share of its stereo; then the true peak of each busy
// stretch, and how often the limiter acts when a pickup plays over each track. Exits 1 when
// anything lies outside the plan of docs/AUDIO.md, 2 on a usage error.
// With --wav, also writes each render as a 16-bit stereo WAV file into FOLDER, to listen to
// (status 2 if it cannot).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mix_plan.hpp"

namespace {

using namespace orb;

void writeLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xFF));
}

bool writeWav(const std::filesystem::path& path, const std::vector<float>& stereo) {
    std::ofstream out(path, std::ios::binary);
    const std::uint32_t bytes = std::uint32_t(stereo.size() * 2);
    out.write("RIFF", 4);
    writeLe(out, 36 + bytes, 4);
    out.write("WAVEfmt ", 8);
    writeLe(out, 16, 4);
    writeLe(out, 1, 2);  // PCM
    writeLe(out, 2, 2);  // channels
    writeLe(out, kSampleRate, 4);
    writeLe(out, kSampleRate * 4, 4);
    writeLe(out, 4, 2);
    writeLe(out, 16, 2);
    out.write("data", 4);
    writeLe(out, bytes, 4);
    for (float v : stereo) {
        const double clamped = std::max(-1.0, std::min(1.0, double(v)));
        writeLe(out, std::uint32_t(std::uint16_t(std::int16_t(std::lround(clamped * 32767)))), 2);
    }
    return bool(out);
}

const char* kindOf(const mixplan::Measured& m) {
    if (m.music) return "track";
    return m.loop ? "engine" : "effect";
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path wavFolder;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wav") == 0 && i + 1 < argc) {
            wavFolder = argv[++i];
        } else {
            std::fprintf(stderr, "usage: mix_report [--wav FOLDER]\n");
            return 2;
        }
    }
    if (!wavFolder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(wavFolder, error);
        if (error) {
            std::fprintf(stderr, "mix_report: cannot make %s\n", wavFolder.c_str());
            return 2;
        }
    }
    using namespace mixplan;
    auto bank = makeBank();
    bool inside = true;
    std::printf("plan: music %.1f LUFS +-%.1f, engine %.1f LU under it or more, effects' loudest 400 ms %+.1f to %+.1f LU "
                "over it, every true peak under %.1f dBTP\n\n",
                kMusicLufs, kMusicTolerance, kEngineUnderMusic, kEffectsOverMusicLow, kEffectsOverMusicHigh,
                kCeilingDbtp);
    std::printf("%4s %-7s %9s %9s %8s %6s %6s %5s %6s  %s\n", "id", "kind", "LUFS", "max400ms", "dBTP", "LRA", "dip s",
                "seam", "side", "plan");
    std::vector<Measured> tracks;
    for (int id : everySound()) {
        const Measured m = measureSound(bank, id);
        const std::string v = mixplan::verdict(m);
        inside = inside && v.empty();
        std::printf("%4d %-7s %9.2f %9.2f %8.2f %6.2f %6.1f %5s %6.3f  %s\n", id, kindOf(m), m.report.integrated,
                    m.report.momentaryMax, m.report.truePeak, m.report.range, m.dipSeconds,
                    m.loop ? (m.seamSmooth ? "ok" : "STEP") : "-", m.sideShare, v.empty() ? "ok" : v.c_str());
        if (!wavFolder.empty() && !writeWav(wavFolder / ("sound" + std::to_string(id) + ".wav"), renderAsPlayed(bank, id, m.loop))) {
            std::fprintf(stderr, "mix_report: cannot write into %s\n", wavFolder.c_str());
            return 2;
        }
        if (m.music) tracks.push_back(m);
    }
    std::printf("\nbusy level (engine, pickups, slow motion, secret, toast, crash) from each track's loudest moment:\n");
    for (const Measured& t : tracks) {
        const std::vector<float> busy = renderBusyLevel(bank, t.id, t);
        const double peak = loudness::truePeakOf(busy, false);
        const bool ok = peak <= kCeilingDbtp;
        inside = inside && ok;
        std::printf("%4d %8.2f dBTP  %s\n", t.id, peak, ok ? "ok" : "over the ceiling");
        if (!wavFolder.empty() && !writeWav(wavFolder / ("busy" + std::to_string(t.id) + ".wav"), busy)) {
            std::fprintf(stderr, "mix_report: cannot write into %s\n", wavFolder.c_str());
            return 2;
        }
    }
    std::printf("\none pickup over each track with the engine held, laid every 50 ms: how often the limiter acts\n");
    const std::vector<float> pickup = renderAsPlayed(bank, snd::pickup1, false);
    const std::vector<float> engine = renderAsPlayed(bank, snd::engine, true);
    for (const Measured& t : tracks) {
        const LimiterUse use = limiterUseOver(renderAsPlayed(bank, t.id, true), pickup, engine);
        std::printf("%4d %5.1f %% of placements, by %.2f dB on average, %.2f dB at most\n", t.id, 100 * use.share,
                    use.meanDb, use.worstDb);
    }
    return inside ? 0 : 1;
}
