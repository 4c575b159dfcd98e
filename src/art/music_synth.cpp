#include "art/music_synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "art/loudness.hpp"
#include "art/synth_tools.hpp"

namespace orb {

namespace {

using synth::Adsr;
using synth::Noise;
using synth::Oscillator;
using synth::Wave;

constexpr int kStepsPerBar = 16;       // sixteenth notes in a 4/4 bar
constexpr int kStepsPerBeat = 4;
constexpr int kRestPhraseSteps = 32;   // '-' in a lead form: two bars without the lead
constexpr double kMusicPeak = 0.75;    // no sample of a finished track is louder
// Every track is set to this loudness (integrated, K-weighted) at full music volume, so a
// switch of track never jumps in level; docs/AUDIO.md gives the reasons for the figure.
constexpr double kMusicLufs = -18.0;
constexpr double kMinTrackSeconds = 30;
constexpr double kLeadGateShare = 0.9; // share of a lead note's steps that the key is held
constexpr double kBassGateShare = 0.8;
constexpr double kArpGateShare = 0.6;
constexpr double kNormalVelocity = 0.75;  // 'x' in a pattern; 'X' is full strength
constexpr double kVibratoRampS = 0.12;    // vibrato fades in over this after its delay
constexpr int kDrumLengthDecays = 6;      // a drum hit lasts this many decay times
// Once the remaining sweep is this small, renderTone stops recomputing both filter cutoffs for
// every sample.
constexpr double kSweepSettledHz = 1.0;   // a filter sweep below this no longer moves the cutoff
constexpr double kDrumAttackS = 0.001;    // kick and snare ramp-in
constexpr double kHatAttackS = 0.0005;
constexpr double kDrumTailS = 0.01;       // fade at the end of every drum hit
constexpr double kSnareLowCutHz = 900;    // keeps the snare's noise out of the kick's range
constexpr double kSnareNoiseShare = 1.5;  // noise against the tone of the snare
constexpr double kSnareToneShare = 0.8;
constexpr double kSnareToneDecayShare = 0.4;  // the tone dies faster than the noise
constexpr double kHatBoost = 2.0;         // high-passed noise is quiet; this evens it out

using Scale = std::array<int, 7>;  // semitones above the key root
// Each scale starts at 0 and rises through seven entries below 12. degreeSemitones depends on
// that: it divides a degree by 7 to find the octave and adds 12 semitones for each one.
constexpr Scale kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr Scale kMinor = {0, 2, 3, 5, 7, 8, 10};
constexpr Scale kDorian = {0, 2, 3, 5, 7, 9, 10};
constexpr Scale kPhrygian = {0, 1, 3, 5, 7, 8, 10};
constexpr Scale kLydian = {0, 2, 4, 6, 7, 9, 11};
constexpr Scale kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};

// One voice as renderTone plays it. The defaults switch the optional stages off: a zero cutoff,
// vibrato depth, detune or FM ratio skips that stage. The tables below use designated
// initializers, which must follow declaration order, so moving a member here breaks them.
struct Instrument {
    Wave wave = Wave::Pulse;
    double duty = 0.5;
    Adsr env;
    double cutoffHz = 0;       // two-pole low-pass; 0 leaves the tone unfiltered
    double sweepHz = 0;        // extra cutoff at the note start, falling away over sweepS
    double sweepS = 0.1;
    double vibratoHz = 0;
    double vibratoSemis = 0;   // vibrato depth
    double vibratoDelayS = 0;
    double detuneCents = 0;    // above 0: a second oscillator this far sharp
    double fmRatio = 0;        // above 0 (sine only): a bell-like modulator at this ratio
    double fmIndex = 0;
    // Counts only in relation to the other parts, because the finished mix is scaled to
    // kMusicPeak. Raising every level in a track by the same factor changes nothing audible.
    double level = 0.1;
};

// The hit lengths follow from the decay times, multiplied by kDrumLengthDecays: a 0.2 s kick decay
// gives a 1.2 s hit. Hits are summed, so a long one rings on under those that follow.
struct DrumKit {
    double kickHighHz = 160;
    double kickLowHz = 46;
    double kickDropS = 0.035;
    double kickDecayS = 0.2;
    double kickLevel = 0.8;
    double snareToneHz = 185;
    double snareCutoffHz = 6000;
    double snareDecayS = 0.13;
    double snareLevel = 0.45;
    double hatCutoffHz = 8000;
    double hatDecayS = 0.025;
    double openHatDecayS = 0.14;
    double hatLevel = 0.14;
};

// Echo on the lead and the arpeggio.
struct Echo {
    // Counted in sixteenths, so the echo follows the tempo. Three steps at 125 bpm are 3 * 0.12 =
    // 0.36 s. It has to be above 0 and shorter than the loop; trackIsWellFormed checks both.
    int delaySteps = 3;
    // Share of each repeat that goes back into the delay line. It has to stay below 1 or the
    // repeats would not die away.
    double feedback = 0.35;
    // Loudness of the repeats only; the direct sound passes through mixEcho at full strength.
    double mix = 0.3;
    double cutoffHz = 3500;  // each repeat is a little darker
};

// One track, written as patterns. Lead phrases use scale degrees of the key: "5:4" is the
// fifth held 4 steps, "-5" an octave lower, "8" the root an octave up, "7#" raised, "." a
// rest; '|' marks bars for the reader. Chords are scale degrees building diatonic triads,
// with 'M'/'m' forcing major/minor, '7' adding the seventh, 's' a suspended fourth, a
// leading 'b'/'#' moving the root; "4,5" splits a bar. Bass steps: R root, 3 third,
// 5 fifth, O octave, - hold, . rest. Arpeggio steps: 0 1 2 chord tones, 3 4 5 the same an
// octave up, 6 two octaves up. Drum steps: x hit, X accent, o open hat.
struct TrackDef {
    // Ids should be unique, since findTrack returns the first match.
    int id;
    // Only tempos whose sixteenth note is a whole number of samples compile; see
    // stepIsWholeSamples.
    int bpm;
    int bars;
    int keyMidi;  // key root at the lead's octave
    Scale scale;
    const char* chords;
    // 'A' in the form picks the first phrase, 'B' the second, up to 'J'. Slots a track does not
    // fill are null, and formSteps rejects a form that names one.
    std::array<const char*, 10> phrases;
    const char* form;      // phrase letters in order, '-' for two bars of rest
    const char* bass;      // bar patterns, '|' between variants, used in turn
    const char* arp;
    const char* kick;
    const char* snare;
    const char* hat;
    // The four flag strings may be shorter than the track because barFlag repeats them: a single
    // "x" plays in every bar. Their lengths are therefore not part of the compile-time checks.
    const char* padBars;   // per bar, used in turn: 'x' plays, '.' rests
    const char* bassBars;
    const char* arpBars;
    const char* drumBars;  // 'x' all drums, 'k' kick and hats, 'h' hats only, '.' none
    int padLow;            // lowest MIDI note of the pad voicing
    // The chord root is moved into the octave starting here. Thirds, fifths and octaves are then
    // stacked on top, so bass notes can lie more than an octave above this value.
    int bassLow;
    int arpLow;
    Instrument leadSound;
    Instrument padSound;
    Instrument bassSound;
    Instrument arpSound;
    DrumKit drums;
    Echo echo;
};

// ---- instruments ------------------------------------------------------------------------

constexpr Instrument kLeadSquare{.wave = Wave::Pulse, .duty = 0.25, .env = {0.004, 0.15, 0.6, 0.08},
                                 .cutoffHz = 4500, .vibratoHz = 5.5, .vibratoSemis = 0.18,
                                 .vibratoDelayS = 0.18, .level = 0.11};
// With the sweep the filter opens near 1600 + 1800 = 3400 Hz at the note start and closes to 1600
// Hz, which gives each note a bright onset.
constexpr Instrument kLeadHollow{.wave = Wave::Pulse, .duty = 0.5, .env = {0.006, 0.2, 0.65, 0.1},
                                 .cutoffHz = 1600, .sweepHz = 1800, .sweepS = 0.08, .vibratoHz = 5.0,
                                 .vibratoSemis = 0.2, .vibratoDelayS = 0.2, .level = 0.15};
// The second oscillator runs 8 cents sharp, a ratio of about 1.0046. At 440 Hz that is roughly 2
// Hz apart, heard as a slow beating that thickens the tone.
constexpr Instrument kLeadSaw{.wave = Wave::Saw, .env = {0.005, 0.2, 0.7, 0.1}, .cutoffHz = 2600,
                              .sweepHz = 2200, .sweepS = 0.15, .vibratoHz = 5.2, .vibratoSemis = 0.2,
                              .vibratoDelayS = 0.2, .detuneCents = 8, .level = 0.13};
constexpr Instrument kLeadFlute{.wave = Wave::Triangle, .env = {0.04, 0.25, 0.8, 0.18}, .vibratoHz = 4.8,
                                .vibratoSemis = 0.15, .vibratoDelayS = 0.25, .level = 0.2};
constexpr Instrument kLeadToy{.wave = Wave::Triangle, .env = {0.003, 0.12, 0.35, 0.07}, .vibratoHz = 6.5,
                              .vibratoSemis = 0.1, .vibratoDelayS = 0.1, .level = 0.22};
// The FM ratio selects the sine-on-sine branch of renderTone. A modulator at 3.5 times the pitch
// adds overtones that are not whole multiples of the note, which is what sounds like a bell.
constexpr Instrument kLeadBell{.wave = Wave::Sine, .env = {0.003, 0.6, 0.15, 0.35}, .fmRatio = 3.5,
                               .fmIndex = 1.6, .level = 0.2};
constexpr Instrument kLeadPluck{.wave = Wave::Pulse, .duty = 0.25, .env = {0.003, 0.18, 0.25, 0.08},
                                .cutoffHz = 3000, .sweepHz = 3500, .sweepS = 0.06, .level = 0.12};

// The level applies to each chord tone. A triad sums three of these notes and a seventh chord
// four, so pads need far lower levels than the single-voiced lead and bass.
constexpr Instrument kPadSoft{.wave = Wave::Saw, .env = {0.25, 0.4, 0.8, 0.45}, .cutoffHz = 1100,
                              .detuneCents = 9, .level = 0.05};
constexpr Instrument kPadDark{.wave = Wave::Saw, .env = {0.4, 0.6, 0.8, 0.6}, .cutoffHz = 650,
                              .detuneCents = 12, .level = 0.06};
constexpr Instrument kPadGlass{.wave = Wave::Triangle, .env = {0.3, 0.4, 0.7, 0.6}, .detuneCents = 6,
                               .level = 0.07};

constexpr Instrument kBassPluck{.wave = Wave::Pulse, .duty = 0.5, .env = {0.003, 0.12, 0.5, 0.04},
                                .cutoffHz = 450, .sweepHz = 1400, .sweepS = 0.06, .level = 0.24};
constexpr Instrument kBassSaw{.wave = Wave::Saw, .env = {0.003, 0.15, 0.6, 0.04}, .cutoffHz = 420,
                              .sweepHz = 1800, .sweepS = 0.05, .level = 0.26};
constexpr Instrument kBassRound{.wave = Wave::Triangle, .env = {0.004, 0.2, 0.7, 0.06}, .level = 0.32};

constexpr Instrument kArpPluck{.wave = Wave::Pulse, .duty = 0.125, .env = {0.002, 0.06, 0.0, 0.03},
                               .cutoffHz = 3500, .level = 0.06};
constexpr Instrument kArpGlass{.wave = Wave::Triangle, .env = {0.002, 0.12, 0.0, 0.08}, .level = 0.09};

// Takes every default of DrumKit, while the other three kits set all the fields themselves.
// Editing a default therefore changes the sound of this kit alone.
constexpr DrumKit kKitPunchy{};
constexpr DrumKit kKitSoft{.kickHighHz = 110, .kickLowHz = 45, .kickDropS = 0.04, .kickDecayS = 0.25,
                           .kickLevel = 0.55, .snareToneHz = 420, .snareCutoffHz = 3500, .snareDecayS = 0.05,
                           .snareLevel = 0.22, .hatCutoffHz = 9000, .hatDecayS = 0.02, .openHatDecayS = 0.1,
                           .hatLevel = 0.08};
constexpr DrumKit kKitHeavy{.kickHighHz = 180, .kickLowHz = 42, .kickDropS = 0.03, .kickDecayS = 0.28,
                            .kickLevel = 0.9, .snareToneHz = 170, .snareCutoffHz = 7000, .snareDecayS = 0.18,
                            .snareLevel = 0.5, .hatCutoffHz = 8500, .hatDecayS = 0.03, .openHatDecayS = 0.16,
                            .hatLevel = 0.12};
constexpr DrumKit kKitToy{.kickHighHz = 150, .kickLowHz = 75, .kickDropS = 0.03, .kickDecayS = 0.1,
                          .kickLevel = 0.5, .snareToneHz = 900, .snareCutoffHz = 4000, .snareDecayS = 0.06,
                          .snareLevel = 0.25, .hatCutoffHz = 3000, .hatDecayS = 0.015, .openHatDecayS = 0.05,
                          .hatLevel = 0.16};

// ---- the tracks -------------------------------------------------------------------------

constexpr auto kTracks = std::to_array<TrackDef>({
    // 13: first levels. Hopeful and bright, D major.
    {.id = track::level1, .bpm = 125, .bars = 20, .keyMidi = 62, .scale = kMajor,
     .chords = "1 5 6 4 1 5 4 5 6 4 1 5 6 4 2 5 4 5 6 5",
     .phrases = {"1:2 3:2 5:3 3:1 5:2 6:2 5:4 | 2:2 3:2 2:2 -7:2 -5:4 .:4",
                 "6:2 5:2 6:2 8:2 6:4 5:2 3:2 | 4:2 3:2 4:2 6:2 8:6 .:2",
                 "8:2 6:2 4:2 6:2 8:4 9:4 | 9:3 8:1 7:4 5:4 .:4",
                 "2:2 4:2 6:2 9:2 8:4 6:4 | 7:2 8:2 9:4 7:2 5:2 .:4",
                 "6:4 8:4 10:4 8:4 | 7:4 5:4 2:4 -7:4"},
     .form = "-BACBABDCE",
     .bass = "R-.RR-5-R-.RO-5-|R-.RR-5-R-.R5-O-",
     .arp = "0123210301232103",
     .kick = "x.....x...x.....|x.....x...x...x.",
     .snare = "....x.......x...|....x.......x..x",
     .hat = "x.x.x.x.x.x.x.xo",
     .padBars = "x", .bassBars = "xxxxxxxxxxxxxxxxxxxx", .arpBars = "xxxx....xxxxxxxx....",
     .drumBars = "kkxxxxxxxxxxxxxxxxxx",
     .padLow = 57, .bassLow = 38, .arpLow = 62,
     .leadSound = kLeadSquare, .padSound = kPadSoft, .bassSound = kBassPluck, .arpSound = kArpPluck,
     .drums = kKitPunchy, .echo = {.delaySteps = 3, .feedback = 0.3, .mix = 0.25}},

    // 14: level 3. A mysterious groove, A dorian.
    {.id = track::level3, .bpm = 105, .bars = 16, .keyMidi = 69, .scale = kDorian,
     .chords = "17 4 17 4 3 7 4 4 17 4 17 4 3 7 57 5",
     .phrases = {"5:3 4:1 3:2 1:2 3:4 .:4 | 6:3 5:1 4:2 2:2 1:4 .:4",
                 "8:2 7:2 5:4 3:2 5:2 7:4 | 6:6 8:2 6:4 4:4",
                 "3:2 5:2 7:2 8:2 7:4 5:4 | 4:4 2:2 4:2 7:6 .:2",
                 "6:4 8:4 9:2 8:2 6:4 | 4:8 .:8",
                 "5:2 7:2 9:2 7:2 5:4 4:2 2:2 | 5:4 2:4 -7:4 -5:4"},
     .form = "-ACDBACE",
     .bass = "R..R..5.R..RO.5.|R..R..5.R..R3.5.",
     .arp = "0.1.2.1.3.1.2.1.",
     .kick = "x.....x...x..x..",
     .snare = "....x.......x...",
     .hat = "x.x.x.xox.x.x.x.",
     .padBars = "x", .bassBars = "x", .arpBars = "xx..xx..xxxxxxxx", .drumBars = "hxxxxxxxxxxxxxxx",
     .padLow = 55, .bassLow = 33, .arpLow = 69,
     .leadSound = kLeadHollow, .padSound = kPadDark, .bassSound = kBassPluck, .arpSound = kArpGlass,
     .drums = kKitPunchy, .echo = {.delaySteps = 3, .feedback = 0.4, .mix = 0.35}},

    // 15: level 5. Energetic, E minor, four on the floor.
    {.id = track::level5, .bpm = 140, .bars = 24, .keyMidi = 64, .scale = kMinor,
     .chords = "1 6 7 1 1 6 3 7 4 1 6 7 1 6 7 1 1 6 3 7 4 6 5M 5M",
     .phrases = {"1:2 3:2 5:2 8:4 7:2 5:2 3:2 | 6:3 5:1 3:2 1:2 3:4 .:4",
                 "7:2 9:2 11:4 9:2 7:2 4:4 | 5:4 3:4 1:8",
                 "5:2 7:2 10:4 8:2 7:2 5:4 | 4:2 2:2 4:2 7:2 9:8",
                 "8:4 6:2 8:2 11:4 10:2 8:2 | 8:4 5:4 3:2 5:2 8:4",
                 "10:4 8:4 6:4 8:4 | 9:4 11:4 9:2 7:2 4:4",
                 "11:4 10:2 8:2 6:4 8:4 | 10:8 8:4 6:4",
                 "5:2 7#:2 9:4 12:4 9:4 | 7#:4 5:4 2:4 7#:4"},
     .form = "--ACDEABACFG",
     .bass = "R.RO.RR.R.RO.R5.|R.RO.RR.R.RO5O5.",
     .arp = "0123012301230123",
     .kick = "x...x...x...x...|x...x...x...x.x.",
     .snare = "....x.......x...|....x.......x.xx",
     .hat = "x.o.x.o.x.o.x.o.",
     .padBars = "x", .bassBars = "..xxxxxxxxxxxxxxxxxxxxxx", .arpBars = "xxxxxxxx....xxxxxxxx..xx",
     .drumBars = "hhkkxxxxxxxxxxxxxxxxxxxx",
     .padLow = 55, .bassLow = 40, .arpLow = 64,
     .leadSound = kLeadSaw, .padSound = kPadSoft, .bassSound = kBassSaw, .arpSound = kArpPluck,
     .drums = kKitPunchy, .echo = {.delaySteps = 3, .feedback = 0.3, .mix = 0.22}},

    // 10: level 7. Intense and driving, F# harmonic minor.
    {.id = track::level7, .bpm = 150, .bars = 24, .keyMidi = 66, .scale = kHarmonicMinor,
     .chords = "1 1 6 6 4 4 5 5 1 6 4 5 1 6 b7M 1 4 6 5 5 1 4 6 5",
     .phrases = {"1:2 1:1 3:1 5:2 1:2 8:2 7:1 8:1 5:2 3:2 | 4:2 3:2 1:2 2:2 3:4 .:4",
                 "6:2 6:1 8:1 10:2 6:2 13:2 10:2 8:4 | 10:2 8:2 6:2 5:2 6:8",
                 "4:2 6:2 8:2 11:4 10:2 8:2 6:2 | 8:2 6:2 4:2 3:2 4:8",
                 "5:2 7:2 9:4 12:4 9:2 7:2 | 8:2 7:2 5:4 4:2 5:2 7:4",
                 "8:4 5:2 8:2 10:4 8:4 | 6:2 8:2 10:4 13:8",
                 "11:4 10:2 8:2 6:4 4:4 | 5:2 7:2 9:2 7:2 5:8",
                 "7b:2 9:2 11:4 14b:4 11:4 | 12:4 10:4 8:8",
                 "11:4 8:4 6:4 4:4 | 6:4 8:4 10:8",
                 "10:4 8:4 6:4 8:4 | 9:4 7:4 5:8"},
     .form = "ABCDEFEGHDAI",
     .bass = "R.RRO.RRR.RRO.5.|R.RRO.RR5.55O.R.",
     .arp = "0120312031203120",
     .kick = "x...x...x...x.x.|x...x...x...x...",
     .snare = "....x.......x...|....x.......x.xx",
     .hat = "xXxXxXxXxXxXxXxX",
     .padBars = "x", .bassBars = "x", .arpBars = "....xxxxxxxx....xxxxxxxx",
     .drumBars = "kkxxxxxxxxxxxxxxxxxxxxxx",
     .padLow = 54, .bassLow = 42, .arpLow = 66,
     .leadSound = kLeadSquare, .padSound = kPadDark, .bassSound = kBassSaw, .arpSound = kArpPluck,
     .drums = kKitHeavy, .echo = {.delaySteps = 3, .feedback = 0.25, .mix = 0.2}},

    // 11: level 9. Dark and tense, G harmonic minor, half-time drums.
    {.id = track::level9, .bpm = 126, .bars = 20, .keyMidi = 67, .scale = kHarmonicMinor,
     .chords = "1 1 6 5 1 1 4 5 6 6 4 4 1 6 4 5 6 4 5 5",
     .phrases = {"1:4 2:2 3:2 5:6 3:2 | 2:2 3:2 2:2 1:2 -7:4 -5:4",
                 "6:4 5:2 6:2 8:4 6:4 | 5:4 7:4 9:4 7:4",
                 "8:4 6:2 4:2 6:4 8:2 9:2 | 9:4 7:2 5:2 4:2 3:2 2:4",
                 "10:6 8:2 6:4 3:4 | 6:2 8:2 10:2 12:2 10:8",
                 "11:4 10:2 8:2 6:4 4:4 | 6:4 4:2 3:2 4:8",
                 "8:4 5:4 3:4 5:4 | 6:4 8:4 10:8",
                 "10:4 8:4 6:4 3:4 | 4:4 6:4 8:8",
                 "9:4 7:4 5:4 7:4 | 9:2 10:2 9:2 7:2 5:8"},
     .form = "-BACDEFCGH",
     .bass = "R-R-R-R-R-R-R-5-|R-R-R-R-R-R-O-5-",
     .arp = "0..2..3..2..1...",
     .kick = "x.......x.x.....",
     .snare = "........x.......",
     .hat = "x.x.x.x.x.x.x.xo",
     .padBars = "x", .bassBars = "x", .arpBars = "x", .drumBars = "hxxxxxxxxxxxxxxxxxxx",
     .padLow = 55, .bassLow = 43, .arpLow = 67,
     .leadSound = kLeadHollow, .padSound = kPadDark, .bassSound = kBassSaw, .arpSound = kArpGlass,
     .drums = kKitHeavy, .echo = {.delaySteps = 3, .feedback = 0.45, .mix = 0.35}},

    // 12: level 11. The climb to the end, C minor, full and fast.
    {.id = track::level11, .bpm = 147, .bars = 24, .keyMidi = 60, .scale = kMinor,
     .chords = "1 6 3 7 1 6 4 5M 6 7 3 6 4 1 4 5M 1 6 3 7 6 7 5M 5M",
     .phrases = {"5:2 8:2 10:4 8:2 7:2 8:4 | 6:4 8:2 10:2 13:8",
                 "10:4 12:2 10:2 7:4 5:4 | 7:2 9:2 11:4 9:4 7:4",
                 "8:4 6:2 4:2 6:4 8:4 | 7#:4 9:4 12:8",
                 "13:4 12:2 10:2 8:4 10:4 | 11:4 9:2 7:2 9:4 11:4",
                 "12:4 10:4 7:4 10:4 | 13:6 10:2 8:8",
                 "11:4 10:2 8:2 6:4 4:4 | 5:4 3:4 1:8",
                 "5:2 7#:2 9:2 12:2 14#:4 12:4 | 9:4 7#:4 5:4 .:4"},
     .form = "-BACDEFCABDG",
     .bass = "R.RO.RR.R.RO.R5.",
     .arp = "0123501235012350",
     .kick = "x...x...x...x...|x...x...x...xxx.",
     .snare = "....x.......x...|....x.......x.xX",
     .hat = "xxoxxxoxxxoxxxox",
     .padBars = "x", .bassBars = "x", .arpBars = "x", .drumBars = "hkxxxxxxxxxxxxxxxxxxxxxx",
     .padLow = 55, .bassLow = 36, .arpLow = 60,
     .leadSound = kLeadSaw, .padSound = kPadSoft, .bassSound = kBassSaw, .arpSound = kArpPluck,
     .drums = kKitHeavy, .echo = {.delaySteps = 3, .feedback = 0.3, .mix = 0.22}},

    // 16: menus. Calm and dreamy, F major with sevenths.
    {.id = track::menu, .bpm = 90, .bars = 16, .keyMidi = 65, .scale = kMajor,
     .chords = "17 37 47 47 17 37 27 57 67 37 47 17 27 37 47 5s",
     .phrases = {"5:6 3:2 7:8 | 5:4 3:4 2:8",
                 "6:6 4:2 3:8 | 4:4 6:4 8:8",
                 "4:4 6:4 8:6 9:2 | 7:8 5:4 .:4",
                 "10:6 8:2 6:8 | 7:4 5:4 3:8",
                 "8:4 6:4 4:4 6:4 | 5:12 .:4",
                 "9:4 8:4 6:4 4:4 | 3:8 5:8",
                 "4:4 6:4 8:8 | 8:8 9:4 .:4"},
     .form = "ABACDEFG",
     .bass = "R-------5-------|R-------R---5---",
     .arp = "0.2.3.2.4.2.3.2.",
     .kick = "x.........x.....",
     .snare = "........x.......",
     .hat = "..x...x...x...x.",
     .padBars = "x", .bassBars = "x", .arpBars = "x", .drumBars = "hhxxxxxxxxxxxxxx",
     .padLow = 57, .bassLow = 41, .arpLow = 65,
     .leadSound = kLeadFlute, .padSound = kPadSoft, .bassSound = kBassRound, .arpSound = kArpGlass,
     .drums = kKitSoft, .echo = {.delaySteps = 3, .feedback = 0.4, .mix = 0.35}},

    // 19: the snail level. Slow, playful and bouncy, B flat major.
    {.id = track::snailLevel, .bpm = 84, .bars = 16, .keyMidi = 70, .scale = kMajor,
     .chords = "1 4 5 1 1 4 2 5 6 2 5 1 4 5 1 1",
     .phrases = {"1:2 .:2 3:2 .:2 5:2 .:2 3:2 5:2 | 6:2 .:2 4:2 .:2 6:4 8:4",
                 "7:2 .:2 5:2 .:2 9:4 7:2 5:2 | 3:2 .:2 1:2 .:2 1:8",
                 "2:2 4:2 6:2 4:2 2:4 .:4 | 5:2 7:2 9:2 7:2 5:4 .:4",
                 "10:4 8:2 6:2 8:4 10:4 | 9:4 6:2 4:2 2:8",
                 "8:2 6:2 4:2 6:2 8:4 6:4 | 7:2 9:2 7:2 5:2 7:4 .:4",
                 "8:2 .:2 5:2 .:2 3:2 .:2 1:2 .:2 | 3:2 5:2 8:4 .:8"},
     .form = "ABACDBEF",
     .bass = "R.O.5.O.R.O.5.O.",
     .arp = "....3.......5...",
     .kick = "x.......x.......",
     .snare = "....x.......x...",
     .hat = "..x...x...x...x.",
     .padBars = "x", .bassBars = "x", .arpBars = "x", .drumBars = "x",
     .padLow = 58, .bassLow = 46, .arpLow = 58,
     .leadSound = kLeadToy, .padSound = kPadGlass, .bassSound = kBassRound, .arpSound = kArpGlass,
     .drums = kKitToy, .echo = {.delaySteps = 2, .feedback = 0.25, .mix = 0.2}},

    // 20: secret level 5. Eerie and sparse, E phrygian, music-box bells.
    {.id = track::secretLevel5, .bpm = 98, .bars = 16, .keyMidi = 76, .scale = kPhrygian,
     .chords = "1 2 1 2 1 2 7 1 6 2 1 1 4 2 1 2",
     .phrases = {"5:8 .:4 4:2 5:2 | 6:8 .:8",
                 "8:4 7:4 5:4 3:4 | 2:12 .:4",
                 "9:6 7:2 4:8 | 5:4 3:4 1:8",
                 "10:8 8:4 6:4 | 9:8 .:8",
                 "1:4 2:4 3:4 5:4 | 8:12 .:4",
                 "8:6 6:2 4:8 | 2:8 .:8"},
     .form = "-ABCDEF-",
     .bass = "R---------------|R-------5-------",
     .arp = "0.2.3.5.3.2.0...",
     .kick = "x..x............",
     .snare = "................",
     .hat = "........x.......",
     .padBars = "x", .bassBars = "x", .arpBars = "..xxxxxxxxxxxx..", .drumBars = "x",
     .padLow = 52, .bassLow = 40, .arpLow = 64,
     .leadSound = kLeadBell, .padSound = kPadDark, .bassSound = kBassRound, .arpSound = kArpGlass,
     .drums = kKitSoft, .echo = {.delaySteps = 3, .feedback = 0.5, .mix = 0.45, .cutoffHz = 2500}},

    // 21: secret level 4. Sparkling wonder, G lydian.
    {.id = track::secretLevel4, .bpm = 135, .bars = 20, .keyMidi = 67, .scale = kLydian,
     .chords = "1 2 1 2 6 2 3 5 1 2 6 3 6 5 1 2 3 6 5 2",
     .phrases = {"5:2 8:2 7:2 5:2 3:4 5:4 | 4:2 6:2 9:2 6:2 4:4 2:4",
                 "8:4 10:2 12:2 10:4 8:4 | 9:4 11:2 13:2 11:4 9:4",
                 "6:2 8:2 10:4 8:2 6:2 3:4 | 4:4 6:4 9:8",
                 "7:4 5:2 3:2 5:4 7:4 | 9:2 7:2 5:2 7:2 9:8",
                 "10:4 8:4 6:4 8:4 | 7:4 5:4 3:8",
                 "8:2 10:2 13:4 10:4 8:4 | 9:4 7:4 5:4 .:4",
                 "10:4 7:4 5:4 3:4 | 6:4 8:4 10:8",
                 "12:4 9:4 7:4 5:4 | 6:4 9:4 11:8"},
     .form = "-ACDBEFAGH",
     .bass = "R.R.R.R.5.5.O.5.",
     .arp = "0234543202345432",
     .kick = "x.....x...x.....",
     .snare = "....x.......x...",
     .hat = "x.xxx.xxx.xxx.xx",
     .padBars = "x", .bassBars = "x", .arpBars = "x", .drumBars = "hxxxxxxxxxxxxxxxxxxx",
     .padLow = 59, .bassLow = 43, .arpLow = 67,
     .leadSound = kLeadPluck, .padSound = kPadGlass, .bassSound = kBassPluck, .arpSound = kArpPluck,
     .drums = kKitPunchy, .echo = {.delaySteps = 3, .feedback = 0.4, .mix = 0.35}},
});

// ---- checks of the written patterns, done by the compiler --------------------------------

constexpr bool isGap(char c) { return c == ' ' || c == '|'; }

// Steps covered by a lead phrase.
constexpr int phraseSteps(std::string_view phrase) {
    // Has to count steps exactly as addLead does, since this total is what guarantees that the
    // lead lines up with the bars. A change to the token syntax belongs in both places.
    int total = 0;
    std::size_t i = 0;
    while (i < phrase.size()) {
        if (isGap(phrase[i])) {
            ++i;
            continue;
        }
        // A token without a ':' lasts one step.
        int length = 1;
        while (i < phrase.size() && !isGap(phrase[i])) {
            if (phrase[i] == ':') {
                // The length is read digit by digit: for "5:12" it goes 0, 1, 1 * 10 + 2 = 12. The
                // loop's first ++i steps over the colon, so the scan always moves forward.
                length = 0;
                for (++i; i < phrase.size() && phrase[i] >= '0' && phrase[i] <= '9'; ++i)
                    length = length * 10 + (phrase[i] - '0');
                continue;
            }
            ++i;
        }
        total += length;
    }
    return total;
}

// Adds up the steps of the whole form. Level 1's "-BACBABDCE" is one rest and nine phrases of 32
// steps each, 320 in all, which equals its 20 bars of 16. A letter without a phrase gives -1, a
// value no valid track length can match.
constexpr int formSteps(const TrackDef& track) {
    int total = 0;
    for (char c : std::string_view(track.form)) {
        if (c == '-') {
            total += kRestPhraseSteps;
            continue;
        }
        std::size_t index = std::size_t(c - 'A');
        // A character below 'A' wraps to a huge index in the unsigned cast, and the tests run left
        // to right, so the array is not read with a bad index.
        if (c < 'A' || index >= track.phrases.size() || track.phrases[index] == nullptr) return -1;
        total += phraseSteps(track.phrases[index]);
    }
    return total;
}

// Counts the starts of tokens, the places where a gap turns into text. A comma is not a gap, so a
// split bar such as "4,5" counts as one token, just as it fills one bar in parseChords.
constexpr int tokenCount(std::string_view text) {
    int count = 0;
    bool inToken = false;
    for (char c : text) {
        bool gap = isGap(c);
        if (!gap && !inToken) ++count;
        inToken = !gap;
    }
    return count;
}

// Every '|'-separated bar pattern is exactly one bar long.
constexpr bool barPatternsFit(std::string_view patterns) {
    // Every character other than '|' counts as a step, a space included. An empty string or a
    // trailing '|' leaves a bar of length 0 and fails.
    int length = 0;
    for (char c : patterns) {
        if (c == '|') {
            if (length != kStepsPerBar) return false;
            length = 0;
        } else {
            ++length;
        }
    }
    return length == kStepsPerBar;
}

// bpm * kStepsPerBeat is the number of steps in a minute, which must divide the samples in a
// minute. Otherwise stepSamplesOf would round down and the track would run slightly fast. Testing
// bpm > 0 first keeps the remainder from dividing by zero.
constexpr bool stepIsWholeSamples(int bpm) { return bpm > 0 && (kSampleRate * 60) % (bpm * kStepsPerBeat) == 0; }

// Ties together the separate texts of a track: the form fills exactly its bars, there is one chord
// token for each bar, and the step patterns are whole bars. The parsers index and divide on the
// strength of these facts.
constexpr bool trackIsWellFormed(const TrackDef& t) {
    // For level 1: 20 * 16 / 4 = 80 beats, and 80 * 60 / 125 = 38.4 s, above the 30 s minimum. The
    // minimum also rules out a track with no bars.
    double seconds = double(t.bars) * kStepsPerBar / kStepsPerBeat * 60.0 / double(t.bpm);
    return stepIsWholeSamples(t.bpm) && seconds >= kMinTrackSeconds && formSteps(t) == t.bars * kStepsPerBar &&
           tokenCount(t.chords) == t.bars && barPatternsFit(t.bass) && barPatternsFit(t.arp) &&
           barPatternsFit(t.kick) && barPatternsFit(t.snare) && barPatternsFit(t.hat) && t.echo.delaySteps > 0 &&
           t.echo.delaySteps < t.bars * kStepsPerBar;
}

constexpr bool allTracksWellFormed() {
    for (const TrackDef& t : kTracks)
        if (!trackIsWellFormed(t)) return false;
    return true;
}
// Evaluated during compilation, so a mistyped pattern stops the build instead of shifting notes or
// reading outside a table at run time.
static_assert(allTracksWellFormed(), "a music track's patterns do not fit its bars or tempo");

// ---- reading the patterns ----------------------------------------------------------------

// A chord as semitones above the key root: its root, and its tones above that root.
struct Chord {
    // Not reduced to one octave; placeInRange does that for each part when the notes are placed.
    int root = 0;
    // Always at least three entries, which lets the bass read tones[1] and tones[2] and the
    // arpeggio take an index modulo 3 without a check.
    std::vector<int> tones;  // 0 first, then third, fifth (and seventh)
};

// Covers steps from startStep up to, but not including, startStep + steps. The spans follow one
// another without gaps.
struct ChordSpan {
    long startStep;
    long steps;
    Chord chord;
};

// Semitones of scale degree index (0 = root), any octave.
int degreeSemitones(const Scale& scale, int index) {
    // Rounds towards minus infinity, where plain integer division would round towards zero. Index
    // -1 gives octave -1 and entry 6, so the major scale yields 11 - 12 = -1, the leading tone
    // just below the root. Index 7 gives octave 1 and entry 0, which is 12.
    int octave = index >= 0 ? index / 7 : -((6 - index) / 7);
    int within = index - octave * 7;
    return scale[std::size_t(within)] + 12 * octave;
}

// Reads an optional 'b' or '#', one degree digit, then any suffixes in order. Thirds, fifths and
// sevenths are differences between scale degrees, so the key decides their quality. In harmonic
// minor, "b7M" has base 11, root 10 and the forced tones 0, 4, 7.
Chord parseChord(std::string_view token, const Scale& scale) {
    int shift = 0;
    std::size_t i = 0;
    if (i < token.size() && (token[i] == 'b' || token[i] == '#')) shift = token[i++] == 'b' ? -1 : 1;
    int index = (i < token.size()) ? token[i++] - '1' : 0;
    int base = degreeSemitones(scale, index);
    // Two scale degrees up, measured from the chord's own base. On the fifth of a minor key that
    // is 10 - 7 = 3 semitones, a minor third, and for this reason the tracks write "5M" to get 4.
    int third = degreeSemitones(scale, index + 2) - base;
    int fifth = degreeSemitones(scale, index + 4) - base;
    int seventh = -1;
    for (; i < token.size(); ++i) {
        switch (token[i]) {
            // Sets the fifth as well, since a diatonic chord may have a diminished one: the
            // seventh degree of harmonic minor has 6 semitones there.
            case 'M': third = 4; fifth = 7; break;
            case 'm': third = 3; fifth = 7; break;
            // Replaces the third with the fourth in the same slot. For "5s" in major this is 12 -
            // 7 = 5 semitones, so a bass '3' or an arpeggio '1' plays the suspended note too.
            case 's': third = degreeSemitones(scale, index + 3) - base; break;
            case '7': seventh = degreeSemitones(scale, index + 6) - base; break;
            default: break;
        }
    }
    Chord chord;
    // The shift moves only the root. The tones are intervals above it, so the whole chord moves
    // along.
    chord.root = base + shift;
    chord.tones = {0, third, fifth};
    if (seventh > 0) chord.tones.push_back(seventh);
    return chord;
}

// The views point into the given text, which has to outlive them. The tracks pass string literals,
// which last for the whole program.
std::vector<std::string_view> splitTokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isGap(text[i])) {
            ++i;
            continue;
        }
        std::size_t start = i;
        while (i < text.size() && !isGap(text[i])) ++i;
        tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

std::vector<std::string_view> splitBars(std::string_view patterns) {
    std::vector<std::string_view> bars;
    std::size_t start = 0;
    // Runs one position past the end so that the last bar, which has no '|' after it, is stored
    // too. The result therefore has at least one entry, and callers can take a bar number modulo
    // its size.
    for (std::size_t i = 0; i <= patterns.size(); ++i) {
        if (i == patterns.size() || patterns[i] == '|') {
            bars.push_back(patterns.substr(start, i - start));
            start = i + 1;
        }
    }
    return bars;
}

// Token n of the chord text covers bar n. A comma splits a bar into two spans of 8 steps, each
// with its own chord, so later lookups go by step and not by bar.
std::vector<ChordSpan> parseChords(const TrackDef& track) {
    std::vector<ChordSpan> spans;
    long bar = 0;
    for (std::string_view token : splitTokens(track.chords)) {
        std::size_t comma = token.find(',');
        long start = bar * kStepsPerBar;
        if (comma == std::string_view::npos) {
            spans.push_back({start, kStepsPerBar, parseChord(token, track.scale)});
        } else {
            spans.push_back({start, kStepsPerBar / 2, parseChord(token.substr(0, comma), track.scale)});
            spans.push_back({start + kStepsPerBar / 2, kStepsPerBar / 2,
                             parseChord(token.substr(comma + 1), track.scale)});
        }
        ++bar;
    }
    return spans;
}

// The reference points into spans, so the vector must not change while the chord is in use. A step
// beyond the last span gets the last chord; the list must not be empty.
const Chord& chordAt(const std::vector<ChordSpan>& spans, long step) {
    for (const ChordSpan& span : spans)
        if (step >= span.startStep && step < span.startStep + span.steps) return span.chord;
    return spans.back().chord;
}

// MIDI note of a pitch class (semitones above the key root) moved into [low, low + 12).
int placeInRange(int keyMidi, int semitones, int low) {
    int note = keyMidi + semitones;
    // The second "+ 12) % 12" makes the offset positive for notes below low. In level 1 the D
    // major chord is 62, 66, 69 and padLow is 57: the offsets are 5, 9 and 0, giving 62, 66 and
    // 57. The pad thus plays an inversion that stays in one octave.
    int offset = ((note - low) % 12 + 12) % 12;
    return low + offset;
}

// Repeats the flags over the bars. With "xx..xx..xxxxxxxx" bar 2 is silent and bar 16 would start
// over with 'x'. An empty string means the part always plays.
char barFlag(const char* flags, long bar) {
    std::string_view text(flags);
    return text.empty() ? 'x' : text[std::size_t(bar) % text.size()];
}

// ---- notes ---------------------------------------------------------------------------------

enum class Part { Lead, Pad, Bass, Arp, Kick, Snare, Hat, OpenHat };

struct NoteEvent {
    Part part;
    long startStep;
    long steps;
    int midi;
    double velocity;
    int voice = 0;  // a pad's chord tone, 0 the root: each stands at its own place
};

// Lead phrases: degree tokens laid end to end as the form orders them.
void addLead(const TrackDef& track, std::vector<NoteEvent>& events) {
    // Advances through rests, gaps in the form and notes alike, so each note's position depends on
    // every length before it. One wrong length would shift the rest of the lead.
    long step = 0;
    for (char c : std::string_view(track.form)) {
        if (c == '-') {
            step += kRestPhraseSteps;
            continue;
        }
        // The letter is used as an index without a check, because formSteps has already confirmed
        // at compile time that the phrase exists.
        for (std::string_view token : splitTokens(track.phrases[std::size_t(c - 'A')])) {
            long length = 1;
            std::size_t colon = token.find(':');
            if (colon != std::string_view::npos) {
                length = 0;
                for (char d : token.substr(colon + 1)) length = length * 10 + (d - '0');
                token = token.substr(0, colon);
            }
            if (!token.empty() && token[0] != '.') {
                int octave = 0;
                std::size_t i = 0;
                // Each leading '-' lowers the note by an octave. In D major, key 62, "-7" is 62 +
                // 11 - 12 = 61, the semitone below the root.
                for (; i < token.size() && (token[i] == '-' || token[i] == '+'); ++i) octave += token[i] == '-' ? -1 : 1;
                int degree = 0;
                for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) degree = degree * 10 + (token[i] - '0');
                int accidental = 0;
                for (; i < token.size(); ++i) accidental += token[i] == '#' ? 1 : (token[i] == 'b' ? -1 : 0);
                // Degrees are written from 1, hence the - 1, and may exceed 7. In C minor, key 60,
                // "14#" has index 13, which is 10 + 12 = 22 semitones, and the sharp makes it 60 +
                // 23 = 83.
                int midi = track.keyMidi + degreeSemitones(track.scale, degree - 1) + 12 * octave + accidental;
                events.push_back({Part::Lead, step, length, midi, 1.0});
            }
            // Also reached for '.', which moves time forward without adding an event.
            step += length;
        }
    }
}

void addPad(const TrackDef& track, const std::vector<ChordSpan>& chords, std::vector<NoteEvent>& events) {
    for (const ChordSpan& span : chords) {
        if (barFlag(track.padBars, span.startStep / kStepsPerBar) != 'x') continue;
        for (std::size_t i = 0; i < span.chord.tones.size(); ++i)
            events.push_back({Part::Pad, span.startStep, span.steps,
                              placeInRange(track.keyMidi, span.chord.root + span.chord.tones[i], track.padLow), 1.0,
                              int(i)});
    }
}

// Steps from position i of a bar pattern that a note started there lasts ('-' holds it).
long heldSteps(std::string_view pattern, std::size_t i) {
    // Stops at the end of the pattern, so a note is never held across a bar line. "R-.R" gives the
    // first R two steps.
    long length = 1;
    while (i + std::size_t(length) < pattern.size() && pattern[i + std::size_t(length)] == '-') ++length;
    return length;
}

void addBass(const TrackDef& track, const std::vector<ChordSpan>& chords, std::vector<NoteEvent>& events) {
    std::vector<std::string_view> patterns = splitBars(track.bass);
    for (long bar = 0; bar < track.bars; ++bar) {
        if (barFlag(track.bassBars, bar) != 'x') continue;
        std::string_view pattern = patterns[std::size_t(bar) % patterns.size()];
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            long step = bar * kStepsPerBar + long(i);
            // Looked up for every step, so the bass follows a chord change in the middle of a bar.
            const Chord& chord = chordAt(chords, step);
            // For the 5 chord of level 1 the root is 62 + 7 = 69, which bassLow 38 brings down to
            // 45. 'O' then plays 57 and '5' plays 52.
            int root = placeInRange(track.keyMidi, chord.root, track.bassLow);
            int midi = 0;
            switch (pattern[i]) {
                case 'R': midi = root; break;
                case 'O': midi = root + 12; break;
                case '3': midi = root + chord.tones[1]; break;
                case '5': midi = root + chord.tones[2]; break;
                // Rests and '-' start nothing. This continue acts on the for loop around the
                // switch, so the push below is skipped.
                default: continue;
            }
            events.push_back({Part::Bass, step, heldSteps(pattern, i), midi, 1.0});
        }
    }
}

void addArp(const TrackDef& track, const std::vector<ChordSpan>& chords, std::vector<NoteEvent>& events) {
    std::vector<std::string_view> patterns = splitBars(track.arp);
    for (long bar = 0; bar < track.bars; ++bar) {
        if (barFlag(track.arpBars, bar) != 'x') continue;
        std::string_view pattern = patterns[std::size_t(bar) % patterns.size()];
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            char c = pattern[i];
            // Rejects '.' and '-', which both sort below '0'.
            if (c < '0' || c > '6') continue;
            long step = bar * kStepsPerBar + long(i);
            const Chord& chord = chordAt(chords, step);
            int index = c - '0';
            // The remainder picks the chord tone and the quotient the octave: '4' is tone 1 plus
            // 12, '6' is tone 0 plus 24. The seventh of a four-note chord is not used here.
            int tone = chord.tones[std::size_t(index % 3)] + 12 * (index / 3);
            // Only the root is placed in range and the tone is added afterwards. Placing each tone
            // separately, as the pad does, would fold the rising figure back into one octave.
            int midi = placeInRange(track.keyMidi, chord.root, track.arpLow) + tone;
            events.push_back({Part::Arp, step, heldSteps(pattern, i), midi, 1.0});
        }
    }
}

void addDrums(const TrackDef& track, std::vector<NoteEvent>& events) {
    struct Line {
        const char* patterns;
        Part part;
    };
    const std::array<Line, 3> lines = {{{track.kick, Part::Kick}, {track.snare, Part::Snare}, {track.hat, Part::Hat}}};
    for (const Line& line : lines) {
        std::vector<std::string_view> patterns = splitBars(line.patterns);
        for (long bar = 0; bar < track.bars; ++bar) {
            char flag = barFlag(track.drumBars, bar);
            // The flag filters by line: 'h' lets only the hat line through, 'k' the kick as well,
            // and any other letter but 'x' silences the bar.
            bool plays = flag == 'x' || (line.part == Part::Hat && (flag == 'h' || flag == 'k')) ||
                         (line.part == Part::Kick && flag == 'k');
            if (!plays) continue;
            // The variant follows the bar number, not the count of bars played, so muted bars
            // still use up their turn. With two variants, bars 0, 2, 4 take the first.
            std::string_view pattern = patterns[std::size_t(bar) % patterns.size()];
            for (std::size_t i = 0; i < pattern.size(); ++i) {
                char c = pattern[i];
                if (c == '.') continue;
                // Decided for each step, so one hat line can mix closed and open hats: "x.o."
                // alternates them.
                Part part = (c == 'o' || c == 'O') ? Part::OpenHat : line.part;
                double velocity = (c == 'X' || c == 'O') ? 1.0 : kNormalVelocity;
                events.push_back({part, bar * kStepsPerBar + long(i), 1, 0, velocity});
            }
        }
    }
}

// ---- sound of one note ---------------------------------------------------------------------

std::vector<float> renderTone(const Instrument& ins, int midi, long gateSamples) {
    // The gate is how long the key is held. The buffer takes its length from the envelope, so
    // notes may overlap their successors on the bus.
    const synth::NoteEnvelope env(ins.env, gateSamples);
    const long total = env.length();
    std::vector<float> out(std::size_t(total), 0);
    const double hz = synth::midiToHz(midi);
    const double detune = std::pow(2.0, ins.detuneCents / 1200.0);
    // Turns semitones into a frequency share: 0.18 semitones is 2^(0.18 / 12) - 1, about 0.0105,
    // so a 440 Hz note swings by some 4.6 Hz either way.
    const double vibratoDepth = std::pow(2.0, ins.vibratoSemis / 12.0) - 1.0;
    const long vibratoStart = synth::samplesFor(ins.vibratoDelayS);
    const double vibratoRamp = 1.0 / (kVibratoRampS * double(kSampleRate));
    const double vibratoStep = ins.vibratoHz / double(kSampleRate);
    const double sweepFall = synth::decayFactor(ins.sweepS);
    const double perSample = 1.0 / double(kSampleRate);
    const double fmDepth = ins.fmIndex / (2.0 * kPi);  // index in radians, phase in cycles
    Oscillator main;
    Oscillator second;
    synth::OnePoleLowpass low1;
    synth::OnePoleLowpass low2;
    // The filters start fully open at cutoff plus sweep. When cutoffHz is 0 they are never run,
    // and what is set here has no effect.
    low1.setCutoff(ins.cutoffHz + ins.sweepHz);
    low2.setCutoff(ins.cutoffHz + ins.sweepHz);
    double sweep = ins.sweepHz;
    double modPhase = 0;
    for (long n = 0; n < total; ++n) {
        double level = env.at(n);
        double pitch = hz;
        if (ins.vibratoSemis > 0 && n > vibratoStart) {
            // Rises from 0 to 1 over kVibratoRampS after the delay. The vibrato's phase starts at
            // zero at the same moment, so the pitch does not jump.
            double fadeIn = std::min(1.0, double(n - vibratoStart) * vibratoRamp);
            pitch *= 1.0 + vibratoDepth * fadeIn * synth::sineWave(vibratoStep * double(n - vibratoStart));
        }
        double value;
        if (ins.fmRatio > 0) {
            // The modulation shrinks with the envelope, so the note starts bright and fades
            // towards a plain sine. An index of 1.6 radians is about 0.25 cycles, so the phase
            // passed to sineWave below can fall outside 0 to 1.
            double mod = synth::sineWave(modPhase) * fmDepth * level;
            value = synth::sineWave(main.phase + mod);
            main.phase += pitch * perSample;
            // One subtraction is enough as long as the phase moves by less than a cycle per
            // sample. Keeping it small preserves precision over long notes.
            if (main.phase >= 1.0) main.phase -= 1.0;
            modPhase += pitch * ins.fmRatio * perSample;
            if (modPhase >= 1.0) modPhase -= 1.0;
        } else {
            value = main.next(ins.wave, pitch, ins.duty);
            // The average of the two oscillators keeps the peak no higher than that of a single
            // one, so detuning does not change an instrument's level balance.
            if (ins.detuneCents > 0) value = 0.5 * (value + second.next(ins.wave, pitch * detune, ins.duty));
        }
        if (ins.cutoffHz > 0) {
            // The sweep is followed until it has died away, then the cutoff stays put.
            if (sweep > kSweepSettledHz) {
                sweep *= sweepFall;
                low1.setCutoff(ins.cutoffHz + sweep);
                low2.setCutoff(ins.cutoffHz + sweep);
            }
            // Two one-pole filters in series form the two-pole low-pass. Both keep state between
            // samples, so they must run on every sample in order.
            value = low2.process(low1.process(value));
        }
        out[std::size_t(n)] = float(value * level * ins.level);
    }
    return out;
}

// Fades the last samples of a drum hit so it ends at zero.
void endAtZero(std::vector<float>& out) {
    // Hits stop after a fixed number of decay times, when a little sound is still left, and a cut
    // there would click. The minimum keeps the fade inside very short buffers; an empty one gives
    // tail 0 and the loop does not run.
    const std::size_t tail = std::min<std::size_t>(out.size(), std::size_t(synth::samplesFor(kDrumTailS)));
    // Works from the last sample backwards. With a tail of 4, the final samples are scaled by
    // 0.75, 0.5, 0.25 and 0 in playing order.
    for (std::size_t i = 0; i < tail; ++i) out[out.size() - 1 - i] *= float(double(i) / double(tail));
}

std::vector<float> renderKick(const DrumKit& kit, double velocity) {
    const int total = synth::samplesFor(kit.kickDecayS * kDrumLengthDecays);
    const int attack = synth::samplesFor(kDrumAttackS);
    std::vector<float> out(std::size_t(total), 0);
    const double drop = synth::decayFactor(kit.kickDropS);
    const double fall = synth::decayFactor(kit.kickDecayS);
    Oscillator body;
    double bend = 1;
    double env = kit.kickLevel * velocity;
    for (int n = 0; n < total; ++n) {
        // bend falls from 1 towards 0, sliding the pitch from high to low. With the default kit
        // that is 46 + 114 * bend: 160 Hz at the strike, 103 Hz at half bend, then near 46 Hz.
        double hz = kit.kickLowHz + (kit.kickHighHz - kit.kickLowHz) * bend;
        // The ramp starts at exactly 0, so the hit enters without a click.
        double ramp = std::min(1.0, double(n) / double(attack));
        out[std::size_t(n)] = float(body.next(Wave::Sine, hz) * env * ramp);
        bend *= drop;
        env *= fall;
    }
    endAtZero(out);
    return out;
}

std::vector<float> renderSnare(const DrumKit& kit, double velocity) {
    const int total = synth::samplesFor(kit.snareDecayS * kDrumLengthDecays);
    const int attack = synth::samplesFor(kDrumAttackS);
    std::vector<float> out(std::size_t(total), 0);
    const double fall = synth::decayFactor(kit.snareDecayS);
    const double toneFall = synth::decayFactor(kit.snareDecayS * kSnareToneDecayShare);
    // The fixed seed makes every snare hit identical, so a cached hit can stand for all of them
    // and a track renders the same way each time.
    Noise noise(0x5A4E0001u);
    synth::OnePoleHighpass high;
    high.setCutoff(kSnareLowCutHz);
    synth::OnePoleLowpass low;
    low.setCutoff(kit.snareCutoffHz);
    Oscillator tone;
    double env = kit.snareLevel * velocity;
    double toneEnv = env * kSnareToneShare;
    for (int n = 0; n < total; ++n) {
        double ramp = std::min(1.0, double(n) / double(attack));
        // The high-pass and low-pass together leave a band of noise from about 900 Hz up to the
        // kit's own cutoff.
        double rattle = low.process(high.process(noise.next()));
        double value = rattle * env * kSnareNoiseShare + tone.next(Wave::Triangle, kit.snareToneHz) * toneEnv;
        out[std::size_t(n)] = float(value * ramp);
        env *= fall;
        // Falls faster than env: with a snare decay of 0.13 s the tone's is 0.13 * 0.4 = 0.052 s,
        // leaving mostly noise after the strike.
        toneEnv *= toneFall;
    }
    endAtZero(out);
    return out;
}

// Closed and open hats share this code and differ only in decayS. With the default kit they last
// 0.025 * 6 = 0.15 s and 0.14 * 6 = 0.84 s. A closed hat does not cut off an open one still
// ringing.
std::vector<float> renderHat(const DrumKit& kit, double decayS, double velocity) {
    const int total = synth::samplesFor(decayS * kDrumLengthDecays);
    const int attack = synth::samplesFor(kHatAttackS);
    std::vector<float> out(std::size_t(total), 0);
    const double fall = synth::decayFactor(decayS);
    Noise noise(0x4A7001u);
    synth::OnePoleHighpass high1;
    synth::OnePoleHighpass high2;
    high1.setCutoff(kit.hatCutoffHz);
    high2.setCutoff(kit.hatCutoffHz);
    double env = kit.hatLevel * velocity;
    for (int n = 0; n < total; ++n) {
        double ramp = std::min(1.0, double(n) / double(attack));
        double value = high2.process(high1.process(noise.next()));
        out[std::size_t(n)] = float(value * env * ramp * kHatBoost);
        env *= fall;
    }
    endAtZero(out);
    return out;
}

// ---- where each voice stands --------------------------------------------------------------

// Pan from -1 (left) to 1 (right), and how much of the voice goes to the echo and to the room.
struct Placement {
    double pan = 0;
    double echo = 0;
    double room = 0;
};

// Bass and kick hold the centre, the lead stands a little left with the snare, the arpeggio
// and the hats answer from the right, and the pad's chord tones spread across the field.
constexpr Placement kLeadPlace{-0.25, 1.0, 0.30};
constexpr Placement kBassPlace{0.0, 0.0, 0.04};
constexpr Placement kArpPlace{0.6, 1.0, 0.35};
constexpr Placement kKickPlace{0.0, 0.0, 0.03};
constexpr Placement kSnarePlace{-0.15, 0.0, 0.30};
constexpr Placement kHatPlace{0.5, 0.0, 0.10};
constexpr std::array<double, 4> kPadPans = {-0.75, 0.75, 0.0, -0.4};
constexpr double kPadRoom = 0.45;

Placement placementOf(const NoteEvent& event) {
    switch (event.part) {
        case Part::Lead: return kLeadPlace;
        case Part::Pad: return {kPadPans[std::size_t(event.voice) % kPadPans.size()], 0.0, kPadRoom};
        case Part::Bass: return kBassPlace;
        case Part::Arp: return kArpPlace;
        case Part::Kick: return kKickPlace;
        case Part::Snare: return kSnarePlace;
        case Part::Hat:
        case Part::OpenHat: return kHatPlace;
    }
    return {};
}

// The parts are balanced against the lead, so the melody is heard: each group's loudness
// less the lead's is brought into [low, high] LU, by at most kMostBalanceDb either way. The
// drums and the bass may not bury the tune; pad and arpeggio stay a bed under it without
// vanishing.
enum class Group { Lead, Pad, Bass, Arp, Drums };
struct Balance {
    double low;
    double high;
};
constexpr auto kBalances = std::to_array<Balance>({
    {0, 0},     // lead: the measure of the others
    {-12, -4},  // pad
    {-6, 1},    // bass
    {-12, -4},  // arpeggio
    {-8, 2},    // drums
});
constexpr double kMostBalanceDb = 8;

Group groupOf(Part part) {
    switch (part) {
        case Part::Lead: return Group::Lead;
        case Part::Pad: return Group::Pad;
        case Part::Bass: return Group::Bass;
        case Part::Arp: return Group::Arp;
        case Part::Kick:
        case Part::Snare:
        case Part::Hat:
        case Part::OpenHat: return Group::Drums;
    }
    return Group::Drums;
}

// Equal-power pan: the voice is as loud wherever it stands.
std::array<double, 2> panGains(double pan) {
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
    return {std::cos(angle), std::sin(angle)};
}

// The echo's repeats bounce between the sides, each side keeping some of the other's.
constexpr double kEchoOwnSide = 0.75;

// A small room: four damped feedback combs into two all-passes per side (the right side's
// delays a little longer, so the two sides differ and the room sounds wide).
constexpr std::array<int, 4> kRoomCombs = {1116, 1188, 1277, 1356};  // samples at 44.1 kHz
constexpr std::array<int, 2> kRoomAllPasses = {556, 441};
constexpr int kRoomSpread = 23;
constexpr double kRoomFeedback = 0.80;   // how long the room rings (about 1.3 s)
constexpr double kRoomDamping = 0.30;    // how fast its treble dies against its bass
constexpr double kAllPassFeedback = 0.5;
constexpr double kRoomInput = 0.15;      // how hard the send drives the four combs
constexpr double kRoomReturn = 0.7;      // the room against the dry voices: some 16 to 20 dB under them

constexpr double kRoomSettleSeconds = 3;  // the room has forgotten a sound long before this

// One delay line of a room: a damped feedback comb, or an all-pass.
class RoomLine {
public:
    explicit RoomLine(int length) : line_(std::size_t(length), 0.0f) {}
    double comb(double x) {
        float& slot = line_[at_];
        double out = slot;
        low_ = out * (1.0 - kRoomDamping) + low_ * kRoomDamping;
        slot = float(x + low_ * kRoomFeedback);
        step();
        return out;
    }
    double allPass(double x) {
        float& slot = line_[at_];
        double delayed = slot;
        slot = float(x + delayed * kAllPassFeedback);
        step();
        return delayed - x;
    }

private:
    void step() {
        if (++at_ == line_.size()) at_ = 0;
    }
    std::vector<float> line_;
    std::size_t at_ = 0;
    double low_ = 0;
};

class RoomSide {
public:
    explicit RoomSide(int spread)
        : combs_{RoomLine(kRoomCombs[0] + spread), RoomLine(kRoomCombs[1] + spread), RoomLine(kRoomCombs[2] + spread),
                 RoomLine(kRoomCombs[3] + spread)},
          allPasses_{RoomLine(kRoomAllPasses[0] + spread), RoomLine(kRoomAllPasses[1] + spread)} {}
    double process(double x) {
        const double in = x * kRoomInput;
        double sum = combs_[0].comb(in) + combs_[1].comb(in) + combs_[2].comb(in) + combs_[3].comb(in);
        return allPasses_[1].allPass(allPasses_[0].allPass(sum));
    }

private:
    std::array<RoomLine, kRoomCombs.size()> combs_;
    std::array<RoomLine, kRoomAllPasses.size()> allPasses_;
};

// ---- the whole track -----------------------------------------------------------------------

// The feedback echo as it runs: each repeat crosses to the other side, so the echo bounces
// across the field. The lines hold only the last `delay` samples, not the whole loop. Run once
// round the loop before the heard lap, so the repeats of the last notes sound over the first
// ones and the loop joins without a seam.
class EchoRun {
public:
    EchoRun() = default;
    EchoRun(const Echo& echo, long delay) : left_(std::size_t(delay), 0), right_(std::size_t(delay), 0) {
        darkenLeft_.setCutoff(echo.cutoffHz);
        darkenRight_.setCutoff(echo.cutoffHz);
    }
    // Takes one frame's send; gives what comes back on the left and on the right.
    std::pair<double, double> step(double send, const Echo& echo) {
        double fromLeft = darkenLeft_.process(left_[at_]);
        double fromRight = darkenRight_.process(right_[at_]);
        left_[at_] = float(send + fromRight * echo.feedback);
        right_[at_] = float(fromLeft * echo.feedback);
        if (++at_ == left_.size()) at_ = 0;
        return {fromLeft, fromRight};
    }

private:
    std::vector<float> left_, right_;
    synth::OnePoleLowpass darkenLeft_, darkenRight_;
    std::size_t at_ = 0;  // where the sample `delay` back is read and the new one written
};

// Frames of a send bus gathered at a time (about 0.75 s).
constexpr long kSendPiece = 32768;
// A rendered note is kept while it sounds again within this many pieces, else let go and
// rendered again when next needed: memory against the work of rendering it twice.
constexpr long kNotesKeptAhead = 8;  // about 6 s

long stepSamplesOf(const TrackDef& track) { return long(kSampleRate) * 60 / (long(track.bpm) * kStepsPerBeat); }
long loopSamplesOf(const TrackDef& track) { return long(track.bars) * kStepsPerBar * stepSamplesOf(track); }

class TrackRenderer {
public:
    explicit TrackRenderer(const TrackDef& track)
        : track_(track),
          stepSamples_(stepSamplesOf(track)),
          length_(loopSamplesOf(track)) {}

    // The track as float samples, made whole.
    Pcm render() {
        prepare();
        std::vector<float> mix(2 * std::size_t(length_));
        forEachPiece([&](long from, const std::vector<float>& piece) {
            std::copy(piece.begin(), piece.end(), mix.begin() + 2 * from);
        });
        cache_.clear();
        double peak = 0;
        for (float v : mix) peak = std::max(peak, double(std::fabs(v)));
        const double gain = levelGain(loudness::integratedOf(mix, kSampleRate, true), peak);
        for (float& v : mix) v = float(v * gain);
        Pcm pcm;
        pcm.samples = std::move(mix);
        pcm.rate = kSampleRate;
        pcm.channels = 2;
        return pcm;
    }

    // The same samples as render() gives, in 16-bit form, without the whole track ever held
    // as floats: the mix is made a piece at a time three times over, first for its peak and
    // its last seconds, then for its loudness (the loop's end heard first), then to keep.
    Pcm renderCompact() {
        prepare();
        loudness::LoopMeter meter(std::size_t(length_), kSampleRate);
        const long tailFrom = length_ - long(meter.settleFrames());
        std::vector<float> tail(2 * std::size_t(length_ - tailFrom));
        double peak = 0;
        forEachPiece([&](long from, const std::vector<float>& piece) {
            for (float v : piece) peak = std::max(peak, double(std::fabs(v)));
            const long to = from + long(piece.size() / 2);
            for (long n = std::max(from, tailFrom); n < to; ++n)
                for (std::size_t c = 0; c < 2; ++c)
                    tail[2 * std::size_t(n - tailFrom) + c] = piece[2 * std::size_t(n - from) + c];
        });
        meter.settle(tail.data(), tail.size() / 2);
        std::vector<float>().swap(tail);
        forEachPiece([&](long, const std::vector<float>& piece) { meter.add(piece.data(), piece.size() / 2); });
        const double gain = levelGain(meter.integrated(), peak);
        // Kept samples are written as the pieces come: the track's memory grows as it is made.
        Pcm pcm;
        pcm.compact.reserve(2 * std::size_t(length_));
        forEachPiece([&](long, const std::vector<float>& piece) {
            for (float v : piece) pcm.compact.push_back(Pcm::compactOf(float(v * gain)));
        });
        cache_.clear();
        pcm.rate = kSampleRate;
        pcm.channels = 2;
        return pcm;
    }

private:
    using NoteKey = std::tuple<int, int, long, int>;  // part, MIDI note, steps, velocity per mille

    static NoteKey keyOf(const NoteEvent& event) {
        return {int(event.part), event.midi, event.steps, int(std::lround(event.velocity * 1000))};
    }

    // A note's samples, rendered when first needed and kept while they sound again soon
    // (letGoAfter): a track's notes are never all held at once.
    const std::vector<float>& note(const NoteEvent& event) {
        const NoteKey key = keyOf(event);
        auto found = cache_.find(key);
        if (found == cache_.end()) found = cache_.emplace(key, renderNote(event)).first;
        return found->second;
    }

    // The length of every note and the pieces of the loop each sounds in (a note ringing past
    // the loop's end sounds on from its start), each note rendered once and let go again.
    void survey() {
        sizes_.clear();
        soundsIn_.clear();
        pieces_ = (length_ + kSendPiece - 1) / kSendPiece;
        for (const NoteEvent& event : events_) {
            const NoteKey key = keyOf(event);
            if (!sizes_.count(key)) sizes_[key] = long(renderNote(event).size());
            std::vector<bool>& in = soundsIn_[key];
            in.resize(std::size_t(pieces_), false);
            const long start = (event.startStep * stepSamples_) % length_;
            const long end = start + std::min(sizes_[key], pieces_ * kSendPiece + length_);
            for (long f = start; f < end;) {
                const long at = f % length_;
                const long piece = at / kSendPiece;
                in[std::size_t(piece)] = true;
                f += std::min(length_, (piece + 1) * kSendPiece) - at;
            }
        }
    }

    // After piece `piece` of a sweep over the loop: lets go of the notes that do not sound in
    // the next kNotesKeptAhead pieces; a note needed again later is rendered again, the same.
    void letGoAfter(long piece) {
        const auto soonAgain = [&](const std::vector<bool>& in) {
            for (long ahead = 1; ahead <= kNotesKeptAhead; ++ahead)
                if (in[std::size_t((piece + ahead) % std::max(pieces_, 1L))]) return true;
            return false;
        };
        for (auto it = cache_.begin(); it != cache_.end();) {
            auto in = soundsIn_.find(it->first);
            it = in == soundsIn_.end() || !soonAgain(in->second) ? cache_.erase(it) : std::next(it);
        }
    }

    // The notes, the parts' balance, and the echo and the room as they stand at the start of
    // the heard lap: the echo run once round the loop, the room through the loop's last seconds.
    void prepare() {
        std::vector<ChordSpan> chords = parseChords(track_);
        events_.clear();
        addLead(track_, events_);
        addPad(track_, chords, events_);
        addBass(track_, chords, events_);
        addArp(track_, chords, events_);
        addDrums(track_, events_);
        survey();
        balance();
        echoStart_ = EchoRun(track_.echo, track_.echo.delaySteps * stepSamples_);  // delay > 0, checked with the patterns
        std::vector<float> piece;
        for (long from = 0; from < length_; from += kSendPiece) {
            gatherSend(&Placement::echo, from, std::min(length_, from + kSendPiece), piece);
            for (float send : piece) echoStart_.step(send, track_.echo);
            letGoAfter(from / kSendPiece);
        }
        roomLeft_ = RoomSide(0);
        roomRight_ = RoomSide(kRoomSpread);
        const long settle = std::min(length_, long(kRoomSettleSeconds * kSampleRate));
        gatherSend(&Placement::room, length_ - settle, length_, piece);
        for (float send : piece) {
            roomLeft_.process(send);
            roomRight_.process(send);
        }
        letGoAfter(pieces_ - 1);
    }

    // The heard lap a piece of kSendPiece frames at a time, in order, before its level is set:
    // `use(from, piece)` with piece the interleaved stereo of frames from on. Each frame is the
    // dry voices (every note in order), then the echo's return, then the room's.
    template <class Use> void forEachPiece(Use use) {
        EchoRun echo = echoStart_;
        RoomSide left = roomLeft_, right = roomRight_;
        std::vector<float> piece, send;
        for (long from = 0; from < length_; from += kSendPiece) {
            const long to = std::min(length_, from + kSendPiece);
            gatherDry(from, to, piece);
            gatherSend(&Placement::echo, from, to, send);
            for (long n = from; n < to; ++n) {
                const auto [fromLeft, fromRight] = echo.step(send[std::size_t(n - from)], track_.echo);
                const double mix = track_.echo.mix;
                piece[2 * std::size_t(n - from)] += float(mix * (fromLeft * kEchoOwnSide + fromRight * (1 - kEchoOwnSide)));
                piece[2 * std::size_t(n - from) + 1] += float(mix * (fromRight * kEchoOwnSide + fromLeft * (1 - kEchoOwnSide)));
            }
            gatherSend(&Placement::room, from, to, send);
            for (long n = from; n < to; ++n) {
                const double s = send[std::size_t(n - from)];
                piece[2 * std::size_t(n - from)] += float(left.process(s) * kRoomReturn);
                piece[2 * std::size_t(n - from) + 1] += float(right.process(s) * kRoomReturn);
            }
            use(from, piece);
            letGoAfter(from / kSendPiece);
        }
    }

    // The dry voices over frames [from, to) of the loop, both sides interleaved, into piece:
    // every note in order, what of it falls there, ringing past the end wrapped around to the
    // start; so each frame sums its notes in the same order whatever the pieces.
    void gatherDry(long from, long to, std::vector<float>& piece) {
        piece.assign(2 * std::size_t(to - from), 0.0f);
        for (const NoteEvent& event : events_) {
            const double gain = groupGains_[std::size_t(groupOf(event.part))];
            auto [left, right] = panGains(placementOf(event).pan);
            left *= gain;
            right *= gain;
            // Copies of the bindings: clang before 16 cannot capture a structured binding.
            forEachLanding(event, from, to, [&piece, l = left, r = right](std::size_t i, float s) {
                piece[2 * i] += float(s * l);
                piece[2 * i + 1] += float(s * r);
            });
        }
    }

    // Calls land(frame - from, sample) for each sample of the event's note that lands on a
    // frame of [from, to): sample k lands on (start + k) mod length_, so each lap m of the
    // loop the note reaches brings the frames [from, to) at k = frame - start + m * length_.
    template <class Land> void forEachLanding(const NoteEvent& event, long from, long to, Land land) {
        const long start = (event.startStep * stepSamples_) % length_;
        const long size = sizes_.at(keyOf(event));
        const std::vector<float>* samples = nullptr;  // rendered only where the note lands
        for (long lap = 0; from - start + lap * length_ < size; ++lap) {
            const long offset = from - start + lap * length_;
            const long first = std::max(0L, offset), last = std::min(size, to - start + lap * length_);
            if (first < last && samples == nullptr) samples = &note(event);
            for (long k = first; k < last; ++k) land(std::size_t(k - offset), (*samples)[std::size_t(k)]);
        }
    }

    // One bus (the echo's or the room's send) over frames [from, to) of the loop, into piece,
    // gathered as gatherDry gathers the dry voices.
    void gatherSend(double Placement::*send, long from, long to, std::vector<float>& piece) {
        piece.assign(std::size_t(to - from), 0.0f);
        for (const NoteEvent& event : events_) {
            const Placement place = placementOf(event);
            if (place.*send <= 0) continue;
            const double gain = groupGains_[std::size_t(groupOf(event.part))];
            forEachLanding(event, from, to, [&](std::size_t i, float s) { piece[i] += float(s * (place.*send) * gain); });
        }
    }

    // Measures each group of parts alone (dry, in the centre) and sets its gain by kBalances:
    // the group's loop is gathered and measured a piece at a time, never held whole.
    void balance() {
        std::array<double, kBalances.size()> lufs{};
        std::vector<float> piece;
        for (std::size_t g = 0; g < kBalances.size(); ++g) {
            const bool any = std::any_of(events_.begin(), events_.end(),
                                         [g](const NoteEvent& e) { return std::size_t(groupOf(e.part)) == g; });
            if (!any) {
                lufs[g] = loudness::kSilence;
                continue;
            }
            loudness::LoopMeter meter(std::size_t(length_), kSampleRate, 1);
            gatherGroup(Group(g), length_ - long(meter.settleFrames()), length_, piece);
            meter.settle(piece.data(), piece.size());
            for (long from = 0; from < length_; from += kSendPiece) {
                gatherGroup(Group(g), from, std::min(length_, from + kSendPiece), piece);
                meter.add(piece.data(), piece.size());
                letGoAfter(from / kSendPiece);
            }
            lufs[g] = meter.integrated();
        }
        const double lead = lufs[std::size_t(Group::Lead)];
        for (std::size_t g = 0; g < kBalances.size(); ++g) {
            if (lead <= loudness::kSilence || lufs[g] <= loudness::kSilence) continue;
            const double offset = lufs[g] - lead;
            const double wanted = std::clamp(offset, kBalances[g].low, kBalances[g].high);
            groupGains_[g] = loudness::fromDb(std::clamp(wanted - offset, -kMostBalanceDb, kMostBalanceDb));
        }
    }

    // One group of parts alone, dry and mono, over frames [from, to) of the loop, into piece.
    void gatherGroup(Group group, long from, long to, std::vector<float>& piece) {
        piece.assign(std::size_t(to - from), 0.0f);
        for (const NoteEvent& event : events_)
            if (groupOf(event.part) == group) forEachLanding(event, from, to, [&](std::size_t i, float s) { piece[i] += s; });
    }

    std::vector<float> renderNote(const NoteEvent& event) const {
        double steps = double(event.steps * stepSamples_);
        switch (event.part) {
            // The key is released a little before the next note: a 4-step lead note is held for
            // 3.6 steps. Pads get no such share and last their full span, so chords run into each
            // other.
            case Part::Lead: return renderTone(track_.leadSound, event.midi, long(steps * kLeadGateShare));
            case Part::Pad: return renderTone(track_.padSound, event.midi, long(steps));
            case Part::Bass: return renderTone(track_.bassSound, event.midi, long(steps * kBassGateShare));
            case Part::Arp: return renderTone(track_.arpSound, event.midi, long(steps * kArpGateShare));
            case Part::Kick: return renderKick(track_.drums, event.velocity);
            case Part::Snare: return renderSnare(track_.drums, event.velocity);
            case Part::Hat: return renderHat(track_.drums, track_.drums.hatDecayS, event.velocity);
            case Part::OpenHat: return renderHat(track_.drums, track_.drums.openHatDecayS, event.velocity);
        }
        return {};
    }

    // The gain that sets the track to the common loudness, as it sounds looping; the peak
    // stays under kMusicPeak even where that leaves the track a little quieter.
    static double levelGain(double lufs, double peak) {
        double gain = loudness::fromDb(kMusicLufs - lufs);
        if (peak * gain > kMusicPeak) gain = kMusicPeak / peak;
        return gain;
    }

    const TrackDef& track_;
    long stepSamples_;
    long length_;
    std::vector<NoteEvent> events_;
    EchoRun echoStart_;
    RoomSide roomLeft_{0}, roomRight_{kRoomSpread};
    std::map<NoteKey, std::vector<float>> cache_;
    std::map<NoteKey, long> sizes_;                  // samples of each note
    std::map<NoteKey, std::vector<bool>> soundsIn_;  // the pieces of the loop each note sounds in
    long pieces_ = 0;
    std::array<double, kBalances.size()> groupGains_ = {1, 1, 1, 1, 1};
};

// Returns a pointer into the static table, valid for the whole program, or null for an id that has
// no track here.
const TrackDef* findTrack(int id) {
    for (const TrackDef& track : kTracks)
        if (track.id == id) return &track;
    return nullptr;
}

}  // namespace

bool isMusicTrack(int id) { return findTrack(id) != nullptr; }

std::vector<int> musicTrackNumbers() {
    std::vector<int> ids;
    for (const TrackDef& track : kTracks) ids.push_back(track.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Gives the loop length without rendering, by the same calculation that sizes the renderer's
// buses. An unknown id gives 0.
std::size_t musicTrackSamples(int id) {
    const TrackDef* track = findTrack(id);
    return track == nullptr ? 0 : std::size_t(loopSamplesOf(*track));
}

// Renders from scratch on each call and keeps nothing, so a caller that needs the track again
// should hold on to the result. An unknown id gives a default Pcm.
Pcm synthesizeMusic(int id) {
    const TrackDef* track = findTrack(id);
    if (track == nullptr) return {};
    return TrackRenderer(*track).render();
}

Pcm synthesizeCompactMusic(int id) {
    const TrackDef* track = findTrack(id);
    if (track == nullptr) return {};
    return TrackRenderer(*track).renderCompact();
}

}  // namespace orb
