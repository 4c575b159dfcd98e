#include "game/core/audio_routines.hpp"

#include "game/core/game.hpp"

namespace orb {

namespace {
constexpr double kMusicFadeMs = 500;

void switchTrack(Game& game, int t, bool fade) {
    AudioService& a = game.audio();
    GameGlobals& g = game.g;
    int old = int(g.songPlaying);
    if (old != t) {
        if (fade)
            a.fadeGain(old, 0, kMusicFadeMs);
        else
            a.setGain(old, 0);
    }
    if (!a.isPlaying(t)) a.play(t, true);
    a.setGain(t, g.musVolume);
}
}  // namespace

void playSound(Game& game, int s) {
    game.audio().stop(s);
    if (game.g.sfxEnable == 1) {
        game.audio().play(s, false);
        game.audio().setGain(s, game.g.soundVolume);
    }
}

void playMusic(Game& game, int t) {
    if (game.g.musVolume != 0) switchTrack(game, t, true);
    game.g.songPlaying = t;
}

void playMusic_fast(Game& game, int t) {
    if (game.g.musEnable == 1) switchTrack(game, t, false);
    game.g.songPlaying = t;
}

}  // namespace orb
