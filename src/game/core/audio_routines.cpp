/*
 * Plays effects and switches music through the game's AudioService, and works out which track a
 * room asks for. A replaced track is silenced by its gain and not stopped, so it can be raised
 * again without starting over. songPlaying names the track the next switch has to silence, which
 * is why it is updated only after the switch.
 */
#include "game/core/audio_routines.hpp"

#include <charconv>

#include "base/math.hpp"
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"

namespace orb {

namespace {
constexpr double kMusicFadeMs = 500;

void switchTrack(Game& game, int t, bool fade) {
    AudioService& a = game.audio();
    GameGlobals& g = game.g;
    int old = clampToInt(g.songPlaying);
    if (old != t) {
        if (fade)
            a.fadeGain(old, 0, kMusicFadeMs);
        else
            a.setGain(old, 0);
    }
    if (!a.isPlaying(t)) a.play(t, true);
    a.setGain(t, g.musVolume);
}
// A room file's choice: a track number, or 0 for "keep".
int layoutTrack(const std::string& music) {
    // from_chars leaves t untouched when no number can be read, so such text also means keep.
    int t = track::keep;
    if (music != "keep") std::from_chars(music.data(), music.data() + music.size(), t);
    return t;
}

// A music track's number; a sound effect named here would loop as music.
bool isTrackNumber(const std::string& s) {
    int t = 0;
    // The end pointer must reach the end of the word, so "3x" is refused although 3 could be read.
    auto r = std::from_chars(s.data(), s.data() + s.size(), t);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && track::isTrack(t);
}
}  // namespace

int roomTrack(Game& game) {
    const RoomMusic& m = roomRow(game, game.room()).music;
    const RoomLayout* lay = game.rt.layout(game.room());
    if (!m.fileMayChoose || !lay) return m.track;
    auto music = lay->statements.find("music");
    return music == lay->statements.end() ? m.track : layoutTrack(music->second.front());
}

std::string checkMusicStatement(const std::vector<std::string>& words) {
    if (words.size() == 1 && (words[0] == "keep" || isTrackNumber(words[0]))) return "";
    return "music TRACK or keep (TRACK a music track)";
}

void playSound(Game& game, snd::Sound s) {
    game.audio().stop(s);
    if (game.g.sfxEnable == 1) {
        game.audio().play(s, false);
        game.audio().setGain(s, game.g.soundVolume);
    }
}

void playMusic(Game& game, int t) {
    if (game.g.musVolume != 0) switchTrack(game, t, true);
    // Recorded even at volume 0, when nothing was switched.
    game.g.songPlaying = t;
}

void playMusic_fast(Game& game, int t) {
    if (game.g.musEnable == 1) switchTrack(game, t, false);
    game.g.songPlaying = t;
}

}  // namespace orb
