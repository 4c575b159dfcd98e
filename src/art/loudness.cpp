#include "art/loudness.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <memory>

#include "base/math.hpp"

namespace orb::loudness {

namespace {

constexpr double kBlockSeconds = 0.4;      // momentary window and gating block
constexpr double kShortTermSeconds = 3.0;  // the windows loudness range is taken over
constexpr double kRelativeGateLu = -10.0;  // blocks this far under the average do not count
constexpr double kRangeGateLu = -20.0;     // the same for loudness range
constexpr double kRangeLow = 0.10;         // percentiles that bound the loudness range
constexpr double kRangeHigh = 0.95;
constexpr double kOffset = -0.691;         // makes a 1 kHz tone read its RMS level in dB
constexpr double kFloorDb = -200.0;        // stands for the log of nothing
constexpr std::size_t kSettleSeconds = 2;  // the filters' memory is far shorter

// The two stages of the K-weighting, given as analog prototypes so they fit any rate: a
// +4 dB shelf above about 1.7 kHz (the head's effect) and a high-pass near 38 Hz.
constexpr double kShelfHz = 1681.974450955533;
constexpr double kShelfGainDb = 3.999843853973347;
constexpr double kShelfQ = 0.7071752369554196;
constexpr double kShelfBandShare = 0.4996667741545416;
constexpr double kHighPassHz = 38.13547087602444;
constexpr double kHighPassQ = 0.5003270373238773;

// True peak: the signal between samples, found by a windowed-sinc interpolator at three
// points between each pair. Only pairs within kTruePeakReach of the sample peak are looked
// at: band-limited sound never overshoots its samples by 6 dB between them.
constexpr int kOversample = 4;
constexpr int kTapsEachSide = 8;
constexpr double kTruePeakReach = 0.5;

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    double process(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

Biquad shelf(int rate) {
    const double k = std::tan(kPi * kShelfHz / double(rate));
    const double vh = std::pow(10.0, kShelfGainDb / 20.0);
    const double vb = std::pow(vh, kShelfBandShare);
    const double a0 = 1.0 + k / kShelfQ + k * k;
    Biquad f;
    f.b0 = (vh + vb * k / kShelfQ + k * k) / a0;
    f.b1 = 2.0 * (k * k - vh) / a0;
    f.b2 = (vh - vb * k / kShelfQ + k * k) / a0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / kShelfQ + k * k) / a0;
    return f;
}

Biquad highPass(int rate) {
    const double k = std::tan(kPi * kHighPassHz / double(rate));
    const double a0 = 1.0 + k / kHighPassQ + k * k;
    Biquad f;
    f.b0 = 1.0;
    f.b1 = -2.0;
    f.b2 = 1.0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / kHighPassQ + k * k) / a0;
    return f;
}

double lufsOf(double meanSquare) { return meanSquare > 0 ? kOffset + 10.0 * std::log10(meanSquare) : kFloorDb; }
double meanSquareOf(double lufs) { return std::pow(10.0, (lufs - kOffset) / 10.0); }

// The stretches of frames [from, to) whose energies make up each window of `window` frames
// starting every `hop` frames, window by window: `stretch(from, to)` for each part and
// `windowDone()` after each window. A looped sound has one window per hop around the loop,
// wrapping; any other sound the windows that fit, or a single one (padded with silence) if it
// is shorter than a window.
template <class Stretch, class WindowDone>
void forEachWindow(std::size_t frames, std::size_t window, std::size_t hop, bool looped, Stretch stretch,
                   WindowDone windowDone) {
    if (frames == 0 || window == 0 || hop == 0) return;
    if (looped) {
        for (std::size_t start = 0; start < frames; start += hop) {
            std::size_t left = window;
            std::size_t at = start;
            while (left > 0) {  // the window may go round more than once on a short loop
                std::size_t run = std::min(left, frames - at);
                stretch(at, at + run);
                left -= run;
                at = (at + run) % frames;
            }
            windowDone();
        }
        return;
    }
    if (frames < window) {
        stretch(0, frames);
        windowDone();
        return;
    }
    for (std::size_t start = 0; start + window <= frames; start += hop) {
        stretch(start, start + window);
        windowDone();
    }
}

struct WindowShape {
    std::size_t window;
    std::size_t hop;
};

// Running sums of the K-weighted power of both channels, kept only at the frames the windows
// begin and end at (a few per hop instead of one per frame): at(i) is the power of frames
// [0, i). A looped sound's filters carry its end into its start, as when it plays: its last
// frames go through settle() before its frames from the first go through add(), in order and
// in pieces of any length.
class PowerSums {
public:
    PowerSums(std::size_t frames, int rate, bool looped, std::size_t channels, std::initializer_list<WindowShape> shapes)
        : frames_(frames),
          channels_(channels),
          first_{shelf(rate), shelf(rate)},
          second_{highPass(rate), highPass(rate)} {
        for (const WindowShape& shape : shapes)
            forEachWindow(frames_, shape.window, shape.hop, looped, [this](std::size_t from, std::size_t to) {
                points_.push_back(from);
                points_.push_back(to);
            }, [] {});
        points_.push_back(frames_);
        std::sort(points_.begin(), points_.end());
        points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
        sums_.assign(points_.size(), 0.0);
    }
    // The whole of a sound at once.
    PowerSums(const std::vector<float>& samples, int rate, bool looped, std::size_t channels,
              std::initializer_list<WindowShape> shapes)
        : PowerSums(samples.size() / channels, rate, looped, channels, shapes) {
        // A looped sound's end runs through the filters first; they forget within a second.
        if (looped && frames_ > 0) {
            const std::size_t tail = settleFrames(frames_, rate);
            settle(samples.data() + channels * (frames_ - tail), tail);
        }
        add(samples.data(), frames_);
    }
    static std::size_t settleFrames(std::size_t frames, int rate) { return std::min(frames, std::size_t(rate) * kSettleSeconds); }
    void settle(const float* samples, std::size_t count) {
        for (std::size_t n = 0; n < count; ++n) power(samples + channels_ * n);
    }
    void add(const float* samples, std::size_t count) {
        for (std::size_t n = 0; n < count && done_ < frames_; ++n, ++done_) {
            note();
            sum_ = sum_ + power(samples + channels_ * n);
        }
        if (done_ == frames_) note();
    }
    std::size_t frames() const { return frames_; }
    // The power of frames [from, to); both are points the windows asked for.
    double energy(std::size_t from, std::size_t to) const { return at(to) - at(from); }

private:
    double power(const float* frame) {
        double p = 0;
        for (std::size_t c = 0; c < channels_; ++c) {
            double y = second_[c].process(first_[c].process(double(frame[c])));
            p += y * y;
        }
        return channels_ == 1 ? 2 * p : p;  // a mono sound plays in both channels
    }
    void note() {
        while (next_ < points_.size() && points_[next_] == done_) sums_[next_++] = sum_;
    }
    double at(std::size_t i) const {
        auto it = std::lower_bound(points_.begin(), points_.end(), i);
        return it != points_.end() && *it == i ? sums_[std::size_t(it - points_.begin())] : 0.0;
    }
    std::size_t frames_;
    std::size_t channels_;
    std::array<Biquad, 2> first_;
    std::array<Biquad, 2> second_;
    std::vector<std::size_t> points_;
    std::vector<double> sums_;
    double sum_ = 0;
    std::size_t done_ = 0;  // frames added
    std::size_t next_ = 0;  // the next point to note
};

// Mean power of each window of the shape.
std::vector<double> windowPowers(const PowerSums& sums, WindowShape shape, bool looped) {
    std::vector<double> powers;
    double e = 0;
    forEachWindow(sums.frames(), shape.window, shape.hop, looped,
                  [&](std::size_t from, std::size_t to) { e += sums.energy(from, to); },
                  [&] {
                      powers.push_back(e / double(shape.window));
                      e = 0;
                  });
    return powers;
}

double gatedMean(const std::vector<double>& powers, double relativeLu, std::vector<double>* kept) {
    const double absolute = meanSquareOf(kSilence);
    double sum = 0;
    std::size_t count = 0;
    for (double p : powers)
        if (p > absolute) {
            sum += p;
            ++count;
        }
    if (count == 0) return 0;
    const double relative = meanSquareOf(lufsOf(sum / double(count)) + relativeLu);
    double gatedSum = 0;
    std::size_t gatedCount = 0;
    for (double p : powers)
        if (p > absolute && p > relative) {
            gatedSum += p;
            ++gatedCount;
            if (kept) kept->push_back(lufsOf(p));
        }
    return gatedCount ? gatedSum / double(gatedCount) : 0;
}

std::size_t framesFor(double seconds, int rate) { return std::size_t(std::lround(seconds * double(rate))); }

std::array<std::array<double, 2 * kTapsEachSide>, kOversample> interpolatorTaps() {
    std::array<std::array<double, 2 * kTapsEachSide>, kOversample> taps{};
    for (int phase = 1; phase < kOversample; ++phase) {
        const double frac = double(phase) / kOversample;
        for (int k = 0; k < 2 * kTapsEachSide; ++k) {
            const double t = double(k - kTapsEachSide + 1) - frac;  // distance from the point wanted
            const double sinc = t == 0 ? 1.0 : std::sin(kPi * t) / (kPi * t);
            const double w = 0.42 + 0.5 * std::cos(kPi * t / kTapsEachSide) + 0.08 * std::cos(2 * kPi * t / kTapsEachSide);
            taps[std::size_t(phase)][std::size_t(k)] = sinc * w;
        }
    }
    return taps;
}

}  // namespace

double toDb(double gain) { return gain > 0 ? 20.0 * std::log10(gain) : kFloorDb; }
double fromDb(double db) { return std::pow(10.0, db / 20.0); }

double truePeakOf(const std::vector<float>& stereo, bool looped) {
    static const auto taps = interpolatorTaps();
    const long frames = long(stereo.size() / 2);
    double samplePeak = 0;
    for (float v : stereo) samplePeak = std::max(samplePeak, double(std::fabs(v)));
    if (frames == 0 || samplePeak == 0) return kFloorDb;
    auto at = [&](long n, std::size_t c) {
        if (looped) n = ((n % frames) + frames) % frames;
        else if (n < 0 || n >= frames) return 0.0;
        return double(stereo[2 * std::size_t(n) + c]);
    };
    const double reach = samplePeak * kTruePeakReach;
    double peak = samplePeak;
    for (long n = 0; n < frames; ++n) {
        const bool inside = n >= kTapsEachSide && n + kTapsEachSide < frames;  // no wrap or padding needed
        for (std::size_t c = 0; c < 2; ++c) {
            if (std::max(std::fabs(at(n, c)), std::fabs(at(n + 1, c))) < reach) continue;
            for (int phase = 1; phase < kOversample; ++phase) {
                const auto& h = taps[std::size_t(phase)];
                double y = 0;
                if (inside) {
                    const float* x = stereo.data() + 2 * std::size_t(n - kTapsEachSide + 1) + c;
                    for (std::size_t k = 0; k < h.size(); ++k) y += double(x[2 * k]) * h[k];
                } else {
                    for (int k = 0; k < 2 * kTapsEachSide; ++k) y += at(n + k - kTapsEachSide + 1, c) * h[std::size_t(k)];
                }
                peak = std::max(peak, std::fabs(y));
            }
        }
    }
    return toDb(peak);
}

double integratedOf(const std::vector<float>& stereo, int rate, bool looped) {
    return integratedOf(stereo, rate, looped, 2);
}

namespace {
WindowShape blocksOf(int rate) { return {framesFor(kBlockSeconds, rate), framesFor(kHopSeconds, rate)}; }
double integratedOfSums(const PowerSums& sums, int rate, bool looped) {
    return std::max(kSilence, lufsOf(gatedMean(windowPowers(sums, blocksOf(rate), looped), kRelativeGateLu, nullptr)));
}
}  // namespace

double integratedOf(const std::vector<float>& samples, int rate, bool looped, int channels) {
    if (rate <= 0 || (channels != 1 && channels != 2)) return kSilence;
    const PowerSums sums(samples, rate, looped, std::size_t(channels), {blocksOf(rate)});
    return integratedOfSums(sums, rate, looped);
}

struct LoopMeter::Sums : PowerSums {
    using PowerSums::PowerSums;
};

LoopMeter::LoopMeter(std::size_t frames, int rate, int channels)
    : rate_(rate > 0 ? rate : 1),
      sums_(std::make_unique<Sums>(frames, rate_, true, channels == 1 ? 1 : 2,
                                   std::initializer_list<WindowShape>{blocksOf(rate_)})) {}
LoopMeter::~LoopMeter() = default;
std::size_t LoopMeter::settleFrames() const { return PowerSums::settleFrames(sums_->frames(), rate_); }
void LoopMeter::settle(const float* samples, std::size_t frames) { sums_->settle(samples, frames); }
void LoopMeter::add(const float* samples, std::size_t frames) { sums_->add(samples, frames); }
double LoopMeter::integrated() const { return sums_->frames() == 0 ? kSilence : integratedOfSums(*sums_, rate_, true); }

Report measure(const std::vector<float>& stereo, int rate, bool looped) {
    Report r;
    if (rate <= 0) return r;
    const std::size_t hop = framesFor(kHopSeconds, rate);
    const WindowShape blocksShape{framesFor(kBlockSeconds, rate), hop};
    const WindowShape shortTermShape{framesFor(kShortTermSeconds, rate), hop};
    const PowerSums sums(stereo, rate, looped, 2, {blocksShape, shortTermShape});
    const auto blocks = windowPowers(sums, blocksShape, looped);
    r.integrated = std::max(kSilence, lufsOf(gatedMean(blocks, kRelativeGateLu, nullptr)));
    for (double p : blocks) {
        r.momentary.push_back(std::max(kSilence, lufsOf(p)));
        r.momentaryMax = std::max(r.momentaryMax, r.momentary.back());
    }
    std::vector<double> shortTerm;
    const auto windows = windowPowers(sums, shortTermShape, looped);
    if (sums.frames() >= shortTermShape.window) gatedMean(windows, kRangeGateLu, &shortTerm);
    if (shortTerm.size() > 1) {
        std::sort(shortTerm.begin(), shortTerm.end());
        auto rank = [&](double share) { return shortTerm[std::size_t(std::lround(share * double(shortTerm.size() - 1)))]; };
        r.range = rank(kRangeHigh) - rank(kRangeLow);
    }
    r.truePeak = truePeakOf(stereo, looped);
    return r;
}

double longestDip(const std::vector<double>& momentary, double level, double below, bool looped) {
    const std::size_t n = momentary.size();
    if (n == 0) return 0;
    const double limit = level - below;
    std::size_t longest = 0;
    std::size_t run = 0;
    const std::size_t laps = looped ? 2 : 1;  // a run across the seam shows on the second lap
    for (std::size_t i = 0; i < n * laps; ++i) {
        run = momentary[i % n] < limit ? run + 1 : 0;
        longest = std::max(longest, std::min(run, n));
    }
    return double(longest) * kHopSeconds;
}

}  // namespace orb::loudness
