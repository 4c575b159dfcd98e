#pragma once
// Every sound effect and music track of the game, by the number the rules and the audio
// service use. The synthesizers make one row each of these; the game plays them by name.
// Adding a sound: a free number here, its row in art/sound_synth.cpp or art/music_synth.cpp
// (which alone say which numbers exist).
#include <array>

namespace orb {

// Samples per second of every synthesized sound, of the mixer and of the sound device.
constexpr int kSampleRate = 44100;

namespace snd {
enum Sound : int {
    destroyed = 1,       // the ship is destroyed
    pickup1 = 2, pickup2 = 3, pickup3 = 4, pickup4 = 5, pickup5 = 6, pickup6 = 7,
    slowMotion = 8,      // the slow action is pressed
    engine = 9,          // the ship's engine loop
    secretPickup = 17,
    achievementToast = 18,
    vesper1 = 22, vesper2 = 23, vesper3 = 24, vesper4 = 25, vesper5 = 26,  // the Vesper Ship's voice
    menuConfirm = 27,    // a menu confirm or back
    menuMove = 28,       // a menu cursor move
};
// A taken pickup plays one of these at random, chosen in this order.
constexpr std::array<Sound, 6> kPickupSounds = {pickup4, pickup5, pickup6, pickup1, pickup2, pickup3};
// Choosing the Vesper Ship plays one of these at random, chosen in this order.
constexpr std::array<Sound, 5> kVesperSounds = {vesper3, vesper4, vesper5, vesper1, vesper2};
}  // namespace snd

namespace track {
// Looping music, named after the first room that asks for it.
enum Track : int {
    level7 = 10, level9 = 11, level11 = 12, level1 = 13, level3 = 14, level5 = 15,
    menu = 16,
    snailLevel = 19, secretLevel5 = 20, secretLevel4 = 21,
    keep = 0,  // not a track: the room keeps the one that plays
};
// Every track, for checks of what a room file may ask for.
constexpr std::array<Track, 10> kAll = {level7, level9, level11, level1, level3, level5,
                                        menu, snailLevel, secretLevel5, secretLevel4};
constexpr bool isTrack(int n) {
    for (const Track t : kAll)
        if (t == n) return true;
    return false;
}
}  // namespace track

}  // namespace orb
