#pragma once
// Loudness of a sound as a listener hears it, the broadcast way (ITU-R BS.1770, EBU R 128):
// K-weighted (the ear's high shelf and a bass roll-off), in 400 ms blocks, gated so silence
// does not count. The synthesizers set their levels with it and the mix plan checks them.
//
// Input is interleaved stereo float at any rate. A looped sound is measured as it plays
// round and round: its filters settle over one lap first and windows wrap at the seam.
#include <cstddef>
#include <memory>
#include <vector>

namespace orb::loudness {

// Gated integrated loudness of this little, or less, counts as silence.
constexpr double kSilence = -70.0;

struct Report {
    double integrated = kSilence;    // LUFS, the gated average
    double momentaryMax = kSilence;  // LUFS, the loudest 400 ms
    double truePeak = -200.0;        // dBTP, from 4x oversampling
    double range = 0;                // LU, spread of 3 s loudness (10th to 95th percentile)
    std::vector<double> momentary;   // LUFS of each 400 ms window, one every 100 ms
};

constexpr double kHopSeconds = 0.1;  // the step between momentary windows

Report measure(const std::vector<float>& stereo, int rate, bool looped);

// Integrated loudness only: what the synthesizers need to set a level (no peak, no range).
double integratedOf(const std::vector<float>& stereo, int rate, bool looped);
// The same of mono samples (channels 1) played in the centre, or of stereo ones (channels 2).
double integratedOf(const std::vector<float>& samples, int rate, bool looped, int channels);

// The integrated loudness of a looped sound of `frames` frames (interleaved stereo, or mono
// with channels 1), given in pieces: first its last settleFrames() frames (the filters hear
// the loop's end before its start), then the whole loop from its first frame, in order.
// integrated() then equals integratedOf(the whole sound, rate, true, channels), without the
// sound held in memory at once.
class LoopMeter {
public:
    LoopMeter(std::size_t frames, int rate, int channels = 2);
    ~LoopMeter();
    std::size_t settleFrames() const;
    void settle(const float* samples, std::size_t frames);
    void add(const float* samples, std::size_t frames);
    double integrated() const;

private:
    struct Sums;
    int rate_;
    std::unique_ptr<Sums> sums_;
};

// dBTP of the 4x oversampled signal.
double truePeakOf(const std::vector<float>& stereo, bool looped);

// Longest run of momentary windows more than `below` LU under `level`, in seconds (a run of
// n windows counts n hops). The momentary list of a looped sound wraps around.
double longestDip(const std::vector<double>& momentary, double level, double below, bool looped);

double toDb(double gain);
double fromDb(double db);

}  // namespace orb::loudness
